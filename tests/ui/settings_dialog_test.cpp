// The filter settings dialog over a filter set: layout and texts, kind switching with the plots
// and their toggles, synthesis, OK and Cancel, the refresh after a change from the host, and
// ShowSettingsDialog of the manager.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "manager/filter_factory.h"
#include "manager/filter_set.h"
#include "support/ui_test_environment.h"
#include "ui/control_id.h"
#include "ui/filter_settings_dlg.h"
#include "ui/param_grid.h"
#include "ui/plot_dlg.h"
#include "ui/plot_widget.h"

namespace {

using filters::testing::ModalAnswerer;

// A control of the dialog itself by its id (the plot windows, also its children, reuse ids).
template <class Widget>
Widget* Control(const QWidget* window, int id) {
    // Only direct children are searched, so the controls of the plot windows with the same ids are
    // skipped; the result is null when the id is missing or the widget is not a Widget.
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (filters::ui::ControlId(child) == id) return qobject_cast<Widget*>(child);
    }
    return nullptr;
}

// A set at 1000 Hz whose Butterworth kind is designed and whose Chebyshev kind never was.
struct Set {
    // Rate 1000, and kind 0 designed with 1000, 100, 4, 3; kind 1 is left undesigned.
    Set() {
        set.SetSampleRate(1000.0f);
        EXPECT_TRUE(Butterworth().SetParamsAndSynthesize(1000.0f, 100.0f, 4, 3.0f));
    }
    // These casts rely on index 0 being the Butterworth kind and index 1 the Chebyshev kind.
    CButterworthFilter& Butterworth() { return *static_cast<CButterworthFilter*>(set.KindAt(0)); }
    CChebyshevFilter& Chebyshev() { return *static_cast<CChebyshevFilter*>(set.KindAt(1)); }
    CFilterSet set;
};

// The value cell of a row in the shown IIR panel.
QLineEdit* ValueCell(const QWidget* dialog, int row) {
    // The first visible CParamGrid is taken as the shown kind's panel, and column 1 of the row as
    // its value cell; null if no grid is visible.
    for (CParamGrid* grid : dialog->findChildren<CParamGrid*>()) {
        if (grid->isVisible()) return qobject_cast<QLineEdit*>(grid->GetCellWindow(row, 1));
    }
    return nullptr;
}

void Select(QComboBox* list, int index) {  // as the user does: key presses, "activated"
    // Focus first so the key clicks go to the list; it then steps with Down or Up until the index
    // is reached.
    list->setFocus();
    while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
}

void Type(QLineEdit* edit, const char* text) {
    // ASSERT_NE in a void helper returns from the helper only; the test that called it carries on.
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // Typed key by key, so the cell gets the same input as from a user.
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

TEST(SettingsDialog, LayoutTextsAndIds) {
    Set s;
    CFilterSettingsDlg dialog(s.set, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Настройка фильтров"));
    // The dialog's fixed size, 476x380, matches the 476 px screenshot width in the command test.
    EXPECT_EQ(dialog.size(), QSize(476, 380));
    struct Expected {
        int id;
        QRect rect;
        const char* text;
    };
    const Expected buttons[] = {
        {CFilterSettingsDlg::kMagnitudeButtonId, QRect(21, 291, 144, 29), "Амплитудно - частотная \n харктеристика"},
        {CFilterSettingsDlg::kPhaseButtonId, QRect(21, 323, 143, 29), "Фазо - частотная \n характеристика"},
        {CFilterSettingsDlg::kSynthesizeId, QRect(224, 302, 125, 47), "Синтезировать \n фильтр"},
        {CFilterSettingsDlg::kOkId, QRect(390, 302, 75, 23), "OK"},
        {CFilterSettingsDlg::kCancelId, QRect(390, 327, 75, 23), "Отмена"},
    };
    for (const Expected& e : buttons) {
        auto* button = Control<QPushButton>(&dialog, e.id);
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->geometry(), e.rect) << e.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(e.text)) << e.id;
    }
    // OK is the default button, so Enter in the dialog triggers it.
    EXPECT_TRUE(Control<QPushButton>(&dialog, CFilterSettingsDlg::kOkId)->isDefault());
    auto* label = Control<QLabel>(&dialog, CFilterSettingsDlg::kNotSynthesizedId);
    EXPECT_EQ(label->text(), QStringLiteral("Фильтр не синтезирован !"));
    EXPECT_EQ(label->geometry(), QRect(212, 276, 254, 13));
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(Control<QWidget>(&dialog, CFilterSettingsDlg::kParameterAreaId)->geometry(), QRect(20, 62, 435, 195));
    auto* list = Control<QComboBox>(&dialog, CFilterSettingsDlg::kTypeListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry().topLeft(), QPoint(81, 11));
    EXPECT_EQ(list->width(), 384);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Фильтр Баттерворта"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Фильтр Чебышева"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("Фильтр с симметричной КИХ"));
    EXPECT_EQ(list->currentIndex(), 0);
    // The kind list holds the focus once the dialog is shown.
    EXPECT_TRUE(list->hasFocus());
    std::vector<QString> groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups.push_back(group->title());
    EXPECT_EQ(groups, (std::vector<QString>{QStringLiteral("Параметры"), QStringLiteral("Частотные характеристики")}));
    // A designed current kind: no label, both plots filled but not shown.
    EXPECT_FALSE(label->isVisible());
    // A designed kind fills both plots, but their windows stay hidden until a toggle is pressed.
    EXPECT_TRUE(dialog.MagnitudePlot()->HasCurve());
    EXPECT_TRUE(dialog.PhasePlot()->HasCurve());
    EXPECT_FALSE(dialog.MagnitudePlot()->isVisible());
    EXPECT_FALSE(dialog.PhasePlot()->isVisible());
    EXPECT_EQ(dialog.MagnitudePlot()->windowTitle(), QStringLiteral("АЧХ"));
    EXPECT_EQ(dialog.PhasePlot()->windowTitle(), QStringLiteral("ФЧХ"));
}

TEST(SettingsDialog, TogglesFollowTheShownKindsCurves) {
    Set s;
    CFilterSettingsDlg dialog(s.set, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* magnitude = Control<QPushButton>(&dialog, CFilterSettingsDlg::kMagnitudeButtonId);
    auto* phase = Control<QPushButton>(&dialog, CFilterSettingsDlg::kPhaseButtonId);
    auto* label = Control<QLabel>(&dialog, CFilterSettingsDlg::kNotSynthesizedId);
    // Pressing the magnitude toggle shows only the magnitude window.
    QTest::mouseClick(magnitude, Qt::LeftButton);
    EXPECT_TRUE(magnitude->isChecked());
    EXPECT_TRUE(dialog.MagnitudePlot()->isVisible());
    EXPECT_FALSE(dialog.PhasePlot()->isVisible());
    // The never designed Chebyshev kind: its panel, the label, the pressed toggle held.
    Select(Control<QComboBox>(&dialog, CFilterSettingsDlg::kTypeListId), 1);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(dialog.MagnitudePlot()->isVisible());
    // The plot window's own label, found with CPlotDlg::kLabelId, is no longer hidden once the
    // plot was cleared for the undesigned kind.
    EXPECT_FALSE(Control<QLabel>(dialog.MagnitudePlot(), CPlotDlg::kLabelId)->isHidden()) << "plot cleared";
    // The toggle is disabled yet stays checked, which lets the window come back with the designed
    // kind.
    EXPECT_FALSE(magnitude->isEnabled());
    EXPECT_TRUE(magnitude->isChecked());
    EXPECT_TRUE(phase->isEnabled());
    // Back to the designed kind: the window comes back with the toggle.
    Select(Control<QComboBox>(&dialog, CFilterSettingsDlg::kTypeListId), 0);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(dialog.MagnitudePlot()->isVisible());
    EXPECT_TRUE(magnitude->isEnabled());
    // Closed by its title bar: hidden, toggle released.
    dialog.MagnitudePlot()->close();
    EXPECT_FALSE(dialog.MagnitudePlot()->isVisible());
    EXPECT_FALSE(magnitude->isChecked());
    // Two clicks on the phase toggle show the window and hide it again.
    QTest::mouseClick(phase, Qt::LeftButton);
    EXPECT_TRUE(dialog.PhasePlot()->isVisible());
    QTest::mouseClick(phase, Qt::LeftButton);
    EXPECT_FALSE(dialog.PhasePlot()->isVisible());
}

TEST(SettingsDialog, SynthesizeRefreshesOrRefusesWithTheKindsMessage) {
    Set s;
    CFilterSettingsDlg dialog(s.set, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* label = Control<QLabel>(&dialog, CFilterSettingsDlg::kNotSynthesizedId);
    // The curve is copied, so the comparison after the new design checks the old values.
    const std::vector<float> before = dialog.MagnitudePlot()->Curve();
    // Row 1 holds the value read back as GetCutoff: after 200 and a synthesis the label is hidden
    // and the curve changed.
    Type(ValueCell(&dialog, 1), "200");
    EXPECT_TRUE(dialog.OnSynthesize());
    EXPECT_EQ(s.Butterworth().GetCutoff(), 200.0f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_NE(dialog.MagnitudePlot()->Curve(), before);
    // -1 in row 2 is refused: the message box is answered, OnSynthesize returns false and the
    // label shows.
    Type(ValueCell(&dialog, 2), "-1");
    QString text;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(dialog.OnSynthesize());
    EXPECT_EQ(text, QStringLiteral("Неправильно задан параметр!"));
    EXPECT_TRUE(label->isVisible());
    // Waits until the dialog is active again after the box closes, so the focus check sees the
    // dialog's own focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(ValueCell(&dialog, 2)->hasFocus());
    // The order 4 design from the Set stays in place after the refusal.
    EXPECT_TRUE(s.Butterworth().IsSynthesized());  // the previous design goes on
    EXPECT_EQ(s.Butterworth().GetOrder(), 4.0f);
}

// OK with a refused field shows the message and still ends with OK: the selected kind becomes
// current (never designed here, as the user chose).
TEST(SettingsDialog, OkWithInvalidInputShowsTheMessageAndEndsWithOk) {
    Set s;
    QString text;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        Select(Control<QComboBox>(dialog, CFilterSettingsDlg::kTypeListId), 1);
        Type(ValueCell(dialog, 1), "abc");
        // A second answerer for the message box, armed before the click that raises it.
        ModalAnswerer box([&](QWidget* inner) {
            auto* message = qobject_cast<QMessageBox*>(inner);
            ASSERT_NE(message, nullptr);
            text = message->text();
            message->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kOkId), Qt::LeftButton);
    });
    // RunDialog returns 1 for OK; kind 1 becomes current though undesigned, and its panels are
    // gone with the dialog.
    EXPECT_EQ(s.set.RunDialog(nullptr), 1);
    EXPECT_EQ(text, QStringLiteral("Неправильно задан параметр!"));
    EXPECT_EQ(s.set.GetCurrentIndex(), 1);
    EXPECT_FALSE(s.Chebyshev().IsSynthesized());
    EXPECT_FALSE(s.Chebyshev().HasControls()) << "panels forgotten with the dialog";
}

TEST(SettingsDialog, CancelKeepsTheNewDesignAndTheOldCurrentKind) {
    Set s;
    // Watches the panel, so the test can see it deleted with the dialog.
    QPointer<CParamGrid> panel;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        panel = dialog->findChild<CParamGrid*>();
        Type(ValueCell(dialog, 1), "150");
        // Synthesizes with cutoff 150, then switches to the FIR kind and cancels.
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kSynthesizeId), Qt::LeftButton);
        Select(Control<QComboBox>(dialog, CFilterSettingsDlg::kTypeListId), 2);
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kCancelId), Qt::LeftButton);
    });
    // Cancel returns 2 and keeps index 0 current, yet the synthesized 150 design stays.
    EXPECT_EQ(s.set.RunDialog(nullptr), 2);
    EXPECT_EQ(s.set.GetCurrentIndex(), 0);
    EXPECT_EQ(s.Butterworth().GetCutoff(), 150.0f);
    EXPECT_TRUE(s.Butterworth().IsSynthesized());
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(s.Butterworth().HasControls());
}

// A rate change from the host while the dialog is open shows in the panel instead of being
// overwritten by it.
TEST(SettingsDialog, HostRateChangeRefreshesTheShownPanel) {
    Set s;
    CFilterSettingsDlg dialog(s.set, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Row 0 shows the rate with three decimals; after SetSampleRate(2000) the panel must show
    // 2000.000 within 3 s.
    EXPECT_EQ(ValueCell(&dialog, 0)->text(), QStringLiteral("1000.000"));
    ASSERT_TRUE(s.set.SetSampleRate(2000.0f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ValueCell(&dialog, 0)->text() == QStringLiteral("2000.000"); }, 3000));
    // The magnitude curve's upper end must read 1000 after the change.
    EXPECT_FLOAT_EQ(dialog.MagnitudePlot()->CurveTo(), 1000.0f);
}

TEST(SettingsDialog, ManagerOkMakesTheChoiceCurrentAndRefusesASecondDialog) {
    // Kind 0 and kind 1 are designed in turn; the dialog must open on index 1.
    IFilter* filter = CFilterFactory::NewFilter();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 1.0f, 1));
    bool second = true;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Control<QComboBox>(dialog, CFilterSettingsDlg::kTypeListId)->currentIndex(), 1);
        // A second ShowSettingsDialog while the first is open must return false.
        second = filter->ShowSettingsDialog(nullptr);
        Select(Control<QComboBox>(dialog, CFilterSettingsDlg::kTypeListId), 0);
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kOkId), Qt::LeftButton);
    });
    EXPECT_TRUE(filter->ShowSettingsDialog(nullptr));
    EXPECT_FALSE(second) << "one dialog per filter at a time";
    // Butterworth is current now: the same output as a Butterworth of the same design.
    IFilter* reference = CFilterFactory::NewFilter();
    ASSERT_TRUE(reference->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));
    // 64 ones through both filters must give equal outputs, element for element.
    std::vector<float> in(64, 1.0f), out, expected;
    ASSERT_TRUE(filter->Filter(in, out));
    ASSERT_TRUE(reference->Filter(in, expected));
    EXPECT_EQ(out, expected);
    CFilterFactory::DestroyFilter(reference);
    CFilterFactory::DestroyFilter(filter);
}

// After the dialog: the filter saved to path, a fresh filter loading it, and a reference set up
// directly with the edited parameters all filter in exactly the same way.
void ExpectRoundTrip(IFilter* filter, const std::string& path, IFilter* reference, std::vector<float> in) {
    // The three outputs compare exactly; all three filters are destroyed at the end, so callers do
    // not use them afterwards.
    ASSERT_TRUE(filter->SaveSettings(path));
    IFilter* loaded = CFilterFactory::NewFilter();
    std::vector<float> out, expected, original;
    EXPECT_TRUE(loaded->LoadSettings(path));
    EXPECT_TRUE(loaded->Filter(in, out));
    EXPECT_TRUE(reference->Filter(in, expected));
    EXPECT_TRUE(filter->Filter(in, original));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(original, expected);
    for (IFilter* f : {filter, loaded, reference}) CFilterFactory::DestroyFilter(f);
}

// Edits in the dialog, OK, a save, and a fresh filter loading the file: the same parameters and
// the same output.
TEST(SettingsDialog, EditsConfirmedSaveAndLoadIntoAFreshFilter) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("set.ini")).toStdString();
    IFilter* filter = CFilterFactory::NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Selects Chebyshev and sets rows 1 to 3 to 120.5, 5 and 0.25, the values passed to the
        // reference below.
        Select(Control<QComboBox>(dialog, CFilterSettingsDlg::kTypeListId), 1);
        Type(ValueCell(dialog, 1), "120.5");
        Type(ValueCell(dialog, 2), "5");
        Type(ValueCell(dialog, 3), "0.25");
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kOkId), Qt::LeftButton);
    });
    ASSERT_TRUE(filter->ShowSettingsDialog(nullptr));
    IFilter* reference = CFilterFactory::NewFilter();
    ASSERT_TRUE(reference->SetIIRFilter(1000.0f, 120.5f, 5, 0.25f, 1));
    std::vector<float> in(256);
    // The input repeats -3 to 3.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 7) - 3.0f;
    ExpectRoundTrip(filter, path, reference, in);
}

// The same for the FIR kind: taps, an edge and the window's beta edited, OK, saved, loaded.
TEST(SettingsDialog, FirEditsConfirmedSaveAndLoadIntoAFreshFilter) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("fir.ini")).toStdString();
    IFilter* filter = CFilterFactory::NewFilter();
    // Starts from 21 and a beta of 3.0, with bands 0..100 and 150..500.
    ASSERT_TRUE(filter->SetFIRFilter(1000.0f, 21, 4, 0.0, 3.0, 2, {{0, 100, 1, 1}, {150, 500, 0, 1}}));
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // FindControl looks the panel up by id 403; rows 3 and 6 get 31 and 4.5, and the nested
        // table's row 0, column 2 gets 90, the first band's upper edge in the reference.
        auto* panel = qobject_cast<CParamGrid*>(filters::ui::FindControl(dialog, 403));
        ASSERT_NE(panel, nullptr);
        Type(qobject_cast<QLineEdit*>(panel->GetCellWindow(3, 1)), "31");
        Type(qobject_cast<QLineEdit*>(panel->GetCellWindow(6, 1)), "4.5");
        CParamGrid* table = panel->findChild<CParamGrid*>();
        ASSERT_NE(table, nullptr);
        Type(qobject_cast<QLineEdit*>(table->GetCellWindow(0, 2)), "90");
        QTest::mouseClick(Control<QPushButton>(dialog, CFilterSettingsDlg::kOkId), Qt::LeftButton);
    });
    ASSERT_TRUE(filter->ShowSettingsDialog(nullptr));
    IFilter* reference = CFilterFactory::NewFilter();
    ASSERT_TRUE(reference->SetFIRFilter(1000.0f, 31, 4, 0.0, 4.5, 2, {{0, 90, 1, 1}, {150, 500, 0, 1}}));
    std::vector<float> in(256);
    // The input repeats -2 to 2.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 5) - 2.0f;
    ExpectRoundTrip(filter, path, reference, in);
}

}  // namespace
