// The symmetric FIR kind's parameter panel: layout, lists and their effects, the band tables,
// "Установить", input taken as a whole, refusals with their messages and the focus.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "kinds/symmetric_fir_kind.h"
#include "support/ui_test_environment.h"
#include "ui/control_id.h"
#include "ui/param_grid.h"

namespace {

using filters::testing::ModalAnswerer;

// A kind at 1000 Hz: Remez, 21 taps, no window, a low pass 0-100 / 150-500 Hz.
struct Panel {
    // The design is set before the controls are built, so CreateControls has values to show. The
    // window is shown and made active because the focus checks further on only hold in an active
    // window. area is parented to window, which deletes it.
    Panel() {
        EXPECT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0.0, 0.0, 2,
                                                {{0, 100, 1, 1}, {150, 500, 0, 1}}));
        window.resize(500, 260);
        area = new QWidget(&window);
        area->setGeometry(20, 20, 435, 195);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(kind.CreateControls(area));
    }
    // The destructor body runs before the members go, and window (with area and every control in
    // it) is destroyed before kind. ForgetControls therefore drops the kind's hold on its controls
    // while they still exist.
    ~Panel() { kind.ForgetControls(); }
    // Grid is null until CreateControls has built the panel. Cell, Table and TableCell use its
    // result without checking, so they may only be called after a successful CreateControls.
    CParamGrid* Grid() const { return qobject_cast<CParamGrid*>(filters::ui::FindControl(area, 403)); }
    QLineEdit* Cell(int row, int column) const { return qobject_cast<QLineEdit*>(Grid()->GetCellWindow(row, column)); }
    // The band table shown now.
    CParamGrid* Table() const {
        // findChildren searches recursively, so it reaches every band table built under the main
        // grid. The first table that is not hidden is taken as the one shown. The result is null
        // when none is shown, and TableCell would then dereference null.
        for (CParamGrid* grid : Grid()->findChildren<CParamGrid*>()) {
            if (!grid->isHidden()) return grid;
        }
        return nullptr;
    }
    QLineEdit* TableCell(int row, int column) const { return qobject_cast<QLineEdit*>(Table()->GetCellWindow(row, column)); }
    template <class Widget>
    Widget* Control(int id) const { return qobject_cast<Widget*>(filters::ui::FindControl(area, id)); }
    // setCurrentIndex alone does not emit activated, so the emit stands in for a user's choice.
    // The index passed is an enum value such as AM_FREQ_SEL or WND_KAISER, so the tests rely on
    // list order matching enum order.
    void Pick(int id, int index) const {
        auto* list = Control<QComboBox>(id);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    CSymmetricFIRKind kind;
    QWidget window;
    QWidget* area;
};

// setText resets the modified flag of a QLineEdit, so setModified(true) must come after it for the
// edit to count as typed.
void Type(QLineEdit* edit, const char* text) {
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(text));
    edit->setModified(true);
}

// Runs action with a poller answering the message box; the box's text, "" when none came.
QString Answering(const std::function<void()>& action) {
    // The handler records the box's text and clicks Ok, which closes the box so that action can
    // return. If no box appears, Answered() is false and the result is "", so callers can check
    // both a message and its absence. An ASSERT inside the lambda leaves only the lambda.
    QString text;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    }, 3000);
    action();
    return answer.Answered() ? text : QString();
}

TEST(FIRPanel, LayoutListsAndShownValues) {
    Panel p;
    CParamGrid* grid = p.Grid();
    ASSERT_NE(grid, nullptr);
    // The main grid has 10 rows and 4 columns; rows 0 to 6 hold the labelled parameters checked
    // below.
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->ColumnCount(), 4);
    EXPECT_NE(grid->VerticalBar(), nullptr);
    EXPECT_NE(grid->HorizontalBar(), nullptr);
    const std::vector<QString> labels{"Частота дискретизации", "Метод аппроксимации", "Количество полос фильтра",
                                      "Количество отсчетов ИХ", "Используемое окно", "Параметр 'Альфа'", "Параметр 'Бета'"};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(p.Cell(row, 0)->text(), labels[static_cast<std::size_t>(row)]);
        EXPECT_TRUE(p.Cell(row, 0)->isReadOnly());
    }
    EXPECT_TRUE(p.Cell(0, 1)->isReadOnly());
    // The rate is shown with one decimal ("1000.0"), while the band table below uses two
    // ("100.00").
    EXPECT_EQ(p.Cell(0, 1)->text(), "1000.0");
    EXPECT_EQ(p.Cell(2, 1)->text(), "2");
    EXPECT_EQ(p.Cell(3, 1)->text(), "21");
    auto* setBands = p.Control<QPushButton>(10010);
    ASSERT_NE(setBands, nullptr);
    EXPECT_EQ(setBands->text(), QStringLiteral("Установить"));
    EXPECT_EQ(setBands->width(), 100);
    auto* methods = p.Control<QComboBox>(10011);
    ASSERT_NE(methods, nullptr);
    EXPECT_EQ(methods->width(), 220);
    ASSERT_EQ(methods->count(), 4);
    EXPECT_EQ(methods->itemText(0), QStringLiteral("Алгоритм Ремеза"));
    EXPECT_EQ(methods->itemText(3), QStringLiteral("Метод разложения в ряд Фурье"));
    auto* windows = p.Control<QComboBox>(10012);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->count(), 13);
    EXPECT_EQ(windows->itemText(0), QStringLiteral("Нет"));
    EXPECT_EQ(windows->itemText(4), QStringLiteral("Кайзера"));
    // The Remez table: edges, desired, weights, first and last edges read-only.
    CParamGrid* table = p.Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(filters::ui::ControlId(table), 404);
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->ColumnCount(), 5);
    EXPECT_EQ(p.TableCell(0, 0)->text(), QStringLiteral("Интервалы частот"));
    EXPECT_EQ(p.TableCell(1, 0)->text(), QStringLiteral("Желаемое значение АЧХ"));
    EXPECT_EQ(p.TableCell(2, 0)->text(), QStringLiteral("Веса интервалов"));
    const std::vector<QString> edges{"0.00", "100.00", "150.00", "500.00"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.TableCell(0, i + 1)->text(), edges[static_cast<std::size_t>(i)]);
    // With 2 bands there are 4 edges in columns 1 to 4. Only the outer two are read-only; the
    // inner edges 100 and 150 stay editable.
    EXPECT_TRUE(p.TableCell(0, 1)->isReadOnly());
    EXPECT_TRUE(p.TableCell(0, 4)->isReadOnly());
    EXPECT_EQ(p.TableCell(1, 1)->text(), "1.00");
    EXPECT_EQ(p.TableCell(1, 3)->text(), "0.00");
    EXPECT_EQ(p.TableCell(2, 3)->text(), "1.00");
    // Frequency sampling: a two-row table, shown alone, the method taken at once.
    p.Pick(10011, AM_FREQ_SEL);
    EXPECT_EQ(p.kind.GetMethod(), AM_FREQ_SEL);
    ASSERT_NE(p.Table(), nullptr);
    EXPECT_EQ(filters::ui::ControlId(p.Table()), 405);
    EXPECT_EQ(p.Table()->RowCount(), 2);
    // Two tables exist: the hidden Remez one and the frequency sampling one just built. Tables of
    // methods never picked are not created.
    EXPECT_EQ(grid->findChildren<CParamGrid*>().size(), 2) << "only the shown tables are built";
    // A second CreateControls rewrites only taps, rate and bands.
    Type(p.Cell(3, 1), "99");
    Type(p.TableCell(0, 2), "77");
    ASSERT_TRUE(p.kind.CreateControls(p.area));
    EXPECT_EQ(p.Cell(3, 1)->text(), "21");
    EXPECT_EQ(p.TableCell(0, 2)->text(), "77");
}

TEST(FIRPanel, WindowListEnablesItsParameters) {
    Panel p;
    p.Pick(10012, WND_KAISER);
    EXPECT_FALSE(p.Cell(5, 1)->isEnabled());
    EXPECT_TRUE(p.Cell(6, 1)->isEnabled());
    EXPECT_EQ(p.kind.GetWindow(), WND_KAISER);
    p.Pick(10012, WND_HAMMING);
    EXPECT_TRUE(p.Cell(5, 1)->isEnabled());
    EXPECT_TRUE(p.Cell(6, 1)->isEnabled());
    // The check demands exactly three digits after the point. For example, "12.345" has '.' at 2,
    // and 2 + 4 = 6, which is its length.
    EXPECT_EQ(p.Cell(5, 1)->text().size(), p.Cell(5, 1)->text().indexOf('.') + 4) << "%.3f";
    p.Pick(10012, WND_NONE);
    EXPECT_FALSE(p.Cell(5, 1)->isEnabled());
    EXPECT_FALSE(p.Cell(6, 1)->isEnabled());
    EXPECT_TRUE(p.Cell(5, 1)->text().isEmpty());
}

TEST(FIRPanel, SetBandsRebuildsTheTableAndRefusesBadCounts) {
    Panel p;
    Type(p.Cell(2, 1), "3");
    QTest::mouseClick(p.Control<QPushButton>(10010), Qt::LeftButton);
    // Three bands make 1 label column plus 6 edge columns, so 7. The new band is appended with
    // edges 0 and 500, desired 0 and weight 1, as the cells and GetEdges show.
    EXPECT_EQ(p.kind.GetBands(), 3);
    ASSERT_NE(p.Table(), nullptr);
    EXPECT_EQ(p.Table()->ColumnCount(), 7);
    EXPECT_EQ(p.kind.GetEdges(), (std::vector<double>{0, 100, 150, 500, 0, 500}));
    EXPECT_EQ(p.TableCell(0, 6)->text(), "500.00");
    EXPECT_EQ(p.TableCell(2, 5)->text(), "1.00");
    EXPECT_EQ(p.TableCell(1, 5)->text(), "0.00");
    // Each bad count, whether below 2, negative, not a number, NaN or too large, gets the same
    // message. Afterwards the focus returns to the count cell once the window is active again, and
    // the band count stays 3.
    for (const char* bad : {"1", "-4", "abc", "nan", "1e12", "100000"}) {
        Type(p.Cell(2, 1), bad);
        EXPECT_EQ(Answering([&] { QTest::mouseClick(p.Control<QPushButton>(10010), Qt::LeftButton); }),
                  QStringLiteral("Неправильно задан параметр! (надо >= 2!)"))
            << bad;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
        EXPECT_TRUE(p.Cell(2, 1)->hasFocus()) << bad;
        EXPECT_EQ(p.kind.GetBands(), 3) << bad;
    }
}

TEST(FIRPanel, ApplyDesignsWithTheOldBandCountUntilSet) {
    Panel p;
    // The count is only typed, never set with the button, so ApplyInput designs with 2 bands while
    // still taking the taps and the edited edge.
    Type(p.Cell(2, 1), "4");  // typed, not set
    Type(p.Cell(3, 1), "31");
    Type(p.TableCell(0, 2), "120");
    EXPECT_TRUE(p.kind.ApplyInput());
    EXPECT_EQ(p.kind.GetBands(), 2);
    EXPECT_EQ(p.kind.GetTaps(), 31);
    EXPECT_EQ(p.kind.GetEdges()[1], 120.0);
    Type(p.TableCell(1, 3), "0.5");
    // Applying 0.5 first moves desired[1] off 0. The later 0 then shows that "abc" was read as 0
    // rather than ignored. A bad band count, by contrast, is refused.
    ASSERT_TRUE(p.kind.ApplyInput());
    Type(p.TableCell(1, 3), "abc");  // not a number: 0, accepted
    EXPECT_TRUE(p.kind.ApplyInput());
    EXPECT_EQ(p.kind.GetDesired()[1], 0.0);
}

// Each refusal names its field, changes nothing and leaves the design running.
TEST(FIRPanel, RefusalsKeepEverything) {
    struct Case {
        bool inTable;
        int row, column;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {true, 0, 2, "-1", "Неправильно заданы интервалы частот!"},
        {true, 0, 3, "inf", "Неправильно заданы интервалы частот!"},
        {true, 1, 3, "-0.5", "Неправильно заданы желаемые значения АЧХ!"},
        {true, 2, 1, "-2", "Неправильно заданы желаемые значения АЧХ!"},
        {false, 3, 1, "0", "Неправильно задан параметр! (надо > 0!)"},
        {false, 3, 1, "nan", "Неправильно задан параметр! (надо > 0!)"},
        {false, 3, 1, "1e20", "Неправильно задан параметр! (надо > 0!)"},
    };
    // Each case gets a fresh Panel, so no case sees another's edits, focus or box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Panel p;
        // The taps stay 21 after the refusal, which shows that input is applied as a whole or not
        // at all.
        Type(p.Cell(3, 1), "25");  // a valid edit beside the bad one is not stored either
        QLineEdit* field = c.inTable ? p.TableCell(c.row, c.column) : p.Cell(c.row, c.column);
        Type(field, c.text);
        // The edges are copied before ApplyInput so they can be compared after the refusal. The
        // expected message for the negative weight (row 2) is the same one used for the desired
        // values.
        const std::vector<double> edges = p.kind.GetEdges();
        bool ok = true;
        EXPECT_EQ(Answering([&] { ok = p.kind.ApplyInput(); }), QString::fromUtf8(c.message));
        EXPECT_FALSE(ok);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(p.kind.IsSynthesized());
        EXPECT_EQ(p.kind.GetTaps(), 21);
        EXPECT_EQ(p.kind.GetEdges(), edges);
    }
}

TEST(FIRPanel, FailedDesignShowsNoMessageAndKeepsTheOldOne) {
    Panel p;
    // 600 is a well-formed number, so no field message is shown. The design itself fails,
    // ApplyInput returns false, and the old design and edge 100 remain.
    Type(p.TableCell(0, 2), "600");  // beyond half the rate: the design refuses
    bool ok = true;
    EXPECT_EQ(Answering([&] { ok = p.kind.ApplyInput(); }), QString());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.kind.IsSynthesized());
    EXPECT_EQ(p.kind.GetEdges()[1], 100.0);
}

TEST(FIRPanel, NoBandsLeavesTheBandAreaEmpty) {
    CSymmetricFIRKind kind;
    // Synthesis fails with 0 bands, yet CreateControls still succeeds and builds the main grid
    // with no band tables under it.
    ASSERT_FALSE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0.0, 0.0, 0, {}));
    QWidget area;
    area.resize(435, 195);
    ASSERT_TRUE(kind.CreateControls(&area));
    auto* grid = qobject_cast<CParamGrid*>(filters::ui::FindControl(&area, 403));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->findChildren<CParamGrid*>().empty());
    // area is declared after kind, so it is destroyed first. Forgetting the controls here keeps
    // kind from holding widgets that area is about to delete.
    kind.ForgetControls();
}

}  // namespace
