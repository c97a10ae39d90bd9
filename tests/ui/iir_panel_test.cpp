// The IIR kinds' parameter panels: layout, shown values, input taken as a whole, refusals with the
// message and the focus, and values the user did not touch kept at full precision.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "support/ui_test_environment.h"
#include "ui/control_id.h"
#include "ui/panel_fonts.h"
#include "ui/param_grid.h"

namespace {

using filters::testing::ModalAnswerer;

// The dialog's parameter area stand-in: 435 x 195, shown and active so the focus can be checked.
struct Area {
    // Area holds no kind, so one Area can carry the panels of different IIR kinds in turn. It is
    // shown and active so that hasFocus can be checked after a refusal.
    Area() {
        window.resize(500, 260);
        area = new QWidget(&window);
        area->setGeometry(20, 20, 435, 195);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // findChild returns the first grid found. That is enough here because the layout test checks
    // that an IIR panel builds exactly one grid.
    CParamGrid* Grid() const { return area->findChild<CParamGrid*>(); }
    QLineEdit* Cell(int row, int column) const {
        return qobject_cast<QLineEdit*>(Grid()->GetCellWindow(row, column));
    }
    QWidget window;
    QWidget* area;
};

// keyClicks sends real key events, so the line edit marks itself modified the way user typing
// would. The ASSERT stops the test if that did not happen.
void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    ASSERT_TRUE(edit->isModified());
}

// Runs apply with a poller that reads and answers the field message; returns the box's text
// ("" when no box came).
QString ApplyAnswering(CFilterKind& kind, bool& result) {
    QString text;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    }, 3000);
    result = kind.ApplyInput();
    if (!answer.Answered()) text.clear();
    return text;
}

TEST(IIRPanel, ButterworthAndChebyshevLayout) {
    CButterworthFilter butterworth;
    CChebyshevFilter chebyshev;
    struct Look {
        CFilterKind* kind;
        int id;
        int labelWidth;
        const char* fourth;
    };
    // Each kind gets its own Area. The kinds differ only in grid id, label column width and fourth
    // label, so one loop checks both.
    for (const Look& look : {Look{&butterworth, 400, 200, "Затухание на частоте среза"},
                             Look{&chebyshev, 401, 220, "Пульсация полосы пропускания (дБ)"}}) {
        Area area;
        // HideControls returns false while nothing is built and true once a panel exists.
        EXPECT_FALSE(look.kind->HideControls());
        ASSERT_TRUE(look.kind->CreateControls(area.area));
        CParamGrid* grid = area.Grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(filters::ui::ControlId(grid), look.id);
        EXPECT_EQ(grid->geometry(), area.area->rect());
        EXPECT_EQ(grid->RowCount(), 4);
        EXPECT_EQ(grid->ColumnCount(), 2);
        EXPECT_EQ(grid->GetCell(0, 0)->CellRect().width(), look.labelWidth);
        EXPECT_EQ(grid->GetCell(0, 1)->CellRect().width(), 70);
        EXPECT_EQ(grid->GetCell(3, 1)->CellRect().height(), 30);
        const std::vector<QString> labels{QStringLiteral("Частота дискретизации"), QStringLiteral("Частота среза"),
                                          QStringLiteral("Порядок"), QString::fromUtf8(look.fourth)};
        // Every value is shown with three decimals. The rate of a kind never given one shows as
        // -1.000 and is the only read-only value.
        const std::vector<QString> values{"-1.000", "50.000", "2.000", "10.000"};
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(area.Cell(row, 0)->text(), labels[row]);
            EXPECT_TRUE(area.Cell(row, 0)->isReadOnly());
            EXPECT_EQ(area.Cell(row, 0)->font().family(), filters::ui::LabelFont().family());
            EXPECT_EQ(area.Cell(row, 1)->font().family(), filters::ui::ValueFont().family());
            EXPECT_EQ(area.Cell(row, 1)->text(), values[row]);
            EXPECT_EQ(area.Cell(row, 1)->isReadOnly(), row == 0);
        }
        // A second call builds nothing new; it writes the values again over unapplied text.
        area.Cell(1, 1)->setText("123");
        ASSERT_TRUE(look.kind->CreateControls(area.area));
        EXPECT_EQ(area.area->findChildren<CParamGrid*>().size(), 1);
        EXPECT_EQ(area.Cell(1, 1)->text(), "50.000");
        EXPECT_TRUE(look.kind->HideControls());
        EXPECT_TRUE(grid->isHidden());
        // Forgotten: the panel goes, the next call builds a new one.
        QPointer<CParamGrid> old(grid);
        EXPECT_TRUE(look.kind->ForgetControls());
        EXPECT_TRUE(old.isNull());
        ASSERT_TRUE(look.kind->CreateControls(area.area));
        EXPECT_NE(area.Grid(), nullptr);
        look.kind->ForgetControls();
    }
}

TEST(IIRPanel, ValidInputIsDesignedAndShownNextTime) {
    CButterworthFilter kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 100.0f, 4, 3.0f));
    Area area;
    ASSERT_TRUE(kind.CreateControls(area.area));
    EXPECT_EQ(area.Cell(0, 1)->text(), "1000.000");
    Type(area.Cell(1, 1), "400");
    // The order reads back as 2.7, yet the magnitude curve equals that of a kind designed with
    // order 2.
    Type(area.Cell(2, 1), "2.7");  // kept as typed, designed as order 2
    bool ok = false;
    EXPECT_EQ(ApplyAnswering(kind, ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(kind.GetCutoff(), 400.0f);
    EXPECT_EQ(kind.GetOrder(), 2.7f);
    EXPECT_EQ(kind.GetAttenuation(), 3.0f);
    CButterworthFilter order2;
    ASSERT_TRUE(order2.SetParamsAndSynthesize(1000.0f, 400.0f, 2, 3.0f));
    std::vector<float> curve, expected;
    float from = 0, to = 0;
    ASSERT_TRUE(kind.GetMagnitudeCurve(curve, from, to));
    ASSERT_TRUE(order2.GetMagnitudeCurve(expected, from, to));
    EXPECT_EQ(curve, expected);
    kind.CreateControls(area.area);
    EXPECT_EQ(area.Cell(2, 1)->text(), "2.700");
    // 500 Hz, exactly half the 1000 Hz rate, passes; 500.5 is among the refused cases in the next
    // test.
    Type(area.Cell(1, 1), "500");  // half the rate: accepted
    EXPECT_EQ(ApplyAnswering(kind, ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(kind.GetCutoff(), 500.0f);
    kind.ForgetControls();
}

// Each refusal names the field by the focus and changes nothing: parameters, design, state.
TEST(IIRPanel, RefusedInputKeepsEverythingAndFocusesTheField) {
    struct Case {
        int row;
        const char* text;
    };
    // An empty field, 0, values past half the rate, text, NaN, infinity and 1e999 (beyond float
    // range) are all refused, each with the same message.
    const Case cases[] = {
        {1, ""}, {1, "0"}, {1, "500.5"}, {1, "abc"}, {1, "nan"}, {1, "inf"}, {1, "1e999"},
        {2, "0"}, {2, "-3"}, {2, "1e10"}, {2, "nan"},
        {3, "0"}, {3, "-1"}, {3, "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " text \"" + c.text + "\"");
        CChebyshevFilter kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 100.0f, 4, 1.0f));
        Area area;
        ASSERT_TRUE(kind.CreateControls(area.area));
        // A valid edit before the bad one is not stored either.
        if (c.row != 2) Type(area.Cell(2, 1), "6");
        Type(area.Cell(c.row, 1), c.text);
        std::vector<float> before, after;
        float from = 0, to = 0;
        // The curve is taken before ApplyInput so that an unchanged curve afterwards shows the
        // design was not redone.
        ASSERT_TRUE(kind.GetMagnitudeCurve(before, from, to));
        bool ok = true;
        EXPECT_EQ(ApplyAnswering(kind, ok), QStringLiteral("Неправильно задан параметр!"));
        EXPECT_FALSE(ok);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area.window));
        EXPECT_TRUE(area.Cell(c.row, 1)->hasFocus());
        EXPECT_TRUE(kind.IsSynthesized());
        EXPECT_EQ(kind.GetCutoff(), 100.0f);
        EXPECT_EQ(kind.GetOrder(), 4.0f);
        EXPECT_EQ(kind.GetRipple(), 1.0f);
        ASSERT_TRUE(kind.GetMagnitudeCurve(after, from, to));
        EXPECT_EQ(after, before);
        kind.ForgetControls();
    }
}

TEST(IIRPanel, UntouchedFieldsKeepTheirStoredPrecision) {
    CButterworthFilter kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 33.3333f, 4, 0.0015f));
    Area area;
    ASSERT_TRUE(kind.CreateControls(area.area));
    // The fields show 33.333 and 0.002, yet after applying only the order, the cutoff and
    // attenuation keep their full stored values. Untouched fields are not read back from their
    // rounded text.
    EXPECT_EQ(area.Cell(1, 1)->text(), "33.333");
    EXPECT_EQ(area.Cell(3, 1)->text(), "0.002");
    Type(area.Cell(2, 1), "5");
    bool ok = false;
    ApplyAnswering(kind, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kind.GetCutoff(), 33.3333f);
    EXPECT_EQ(kind.GetAttenuation(), 0.0015f);
    EXPECT_EQ(kind.GetOrder(), 5.0f);
    kind.ForgetControls();
}

TEST(IIRPanel, RateNeverSetRefusesEveryCutoff) {
    CButterworthFilter kind;
    Area area;
    ASSERT_TRUE(kind.CreateControls(area.area));
    bool ok = true;
    // With the rate never set, applying the shown cutoff of 50.000 is refused, and the focus goes
    // to the cutoff row.
    EXPECT_EQ(ApplyAnswering(kind, ok), QStringLiteral("Неправильно задан параметр!"));
    EXPECT_FALSE(ok);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area.window));
    EXPECT_TRUE(area.Cell(1, 1)->hasFocus());
    kind.ForgetControls();
}

}  // namespace
