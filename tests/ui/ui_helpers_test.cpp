// The small pieces every window uses: dialog units, panel fonts, the field message, the wait
// cursor, control ids, and the locale the tests run under.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "support/ui_test_environment.h"
#include "ui/control_id.h"
#include "ui/dialog_units.h"
#include "ui/field_message.h"
#include "ui/panel_fonts.h"
#include "ui/param_grid.h"
#include "ui/wait_cursor.h"

namespace {

using filters::ui::DialogRect;

// atof follows the C library's LC_NUMERIC; with a comma as separator it stops at the '.', so "0.5"
// parses as 0.
TEST(UiEnvironment, TheTestsRunUnderALocaleWithADecimalComma) {
    // What a Russian host's QApplication does to the C library; number text must not care.
    EXPECT_EQ(std::atof("0.5"), 0.0);
}

// The expected pixels imply 1.5 per horizontal unit and 1.625 per vertical unit, rounded half away
// from zero. For example, y 28 gives 45.5, which becomes 46, and x 203 gives 304.5, which becomes
// 305.
TEST(DialogUnits, ConvertPositionAndSizeWithFixedBaseUnits) {
    const struct {
        int x, y, width, height;
        QRect pixels;
    } cases[] = {
        {7, 7, 46, 8, QRect(11, 11, 69, 13)},      // "Тип фильтра:"
        {7, 28, 303, 135, QRect(11, 46, 455, 219)},
        {13, 38, 290, 120, QRect(20, 62, 435, 195)},
        {260, 186, 50, 14, QRect(390, 302, 75, 23)},
        {203, 113, 50, 14, QRect(305, 184, 75, 23)},
        {7, 119, 132, 8, QRect(11, 193, 198, 13)},
        {0, 0, 0, 0, QRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogRect(c.x, c.y, c.width, c.height), c.pixels) << c.x << "," << c.y;
    EXPECT_EQ(filters::ui::DialogSize(317, 234), QSize(476, 380));
    EXPECT_EQ(filters::ui::DialogSize(260, 134), QSize(390, 218));
    EXPECT_EQ(filters::ui::DialogUnitsToPixelsX(-1), -2);  // -1.5 rounds away from zero
    EXPECT_EQ(filters::ui::DialogUnitsToPixelsX(1), 2);
}

TEST(PanelFonts, HaveTheirHeightsAndAverageWidths) {
    const QFont label = filters::ui::LabelFont();
    const QFont value = filters::ui::ValueFont();
    EXPECT_EQ(QFontInfo(label).pixelSize(), 10);
    EXPECT_EQ(QFontInfo(value).pixelSize(), 15);
    EXPECT_NEAR(QFontMetrics(label).averageCharWidth(), 5, 1);
    EXPECT_NEAR(QFontMetrics(value).averageCharWidth(), 7, 1);
    // A value such as 44100.000 must fit in 66 pixels.
    EXPECT_LE(QFontMetrics(value).horizontalAdvance(QStringLiteral("44100.000")), 70 - 4);
    EXPECT_EQ(QFontInfo(label).weight(), QFont::Normal);
    EXPECT_TRUE(QFontInfo(value).fixedPitch());
    EXPECT_TRUE(QFontMetrics(label).inFont(QChar(0x0416)));  // Ж: Cyrillic present
    EXPECT_NE(QFontInfo(label).family(), QStringLiteral("Arial Cyr")) << "substituted";
}

// The box must show the text with the application's display name as caption, one OK button and no
// icon. The wait cursor must be lifted while the box is open and back afterwards. Focus must then
// go to the given field, not to the one that held it.
TEST(FieldMessage, ShowsTheTextAloneThenFocusesTheField) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    // The window must be active before setFocus has any effect; the second wait below is there for
    // the same reason, because focus returns only once the box is gone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    CWaitCursor busy;
    QString text, caption;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::Warning;
    bool cursorLifted = false;
    // The answerer is created before ShowFieldMessage because that call blocks in the box's loop,
    // where the polling timer runs.
    filters::testing::ModalAnswerer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        cursorLifted = QApplication::overrideCursor() == nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    filters::ui::ShowFieldMessage(field, QStringLiteral("Неправильно задан параметр!"));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(text, QStringLiteral("Неправильно задан параметр!"));
    EXPECT_EQ(caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_TRUE(cursorLifted) << "no busy cursor over the box";
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "and back afterwards";
    EXPECT_EQ(window.focusWidget(), field);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(field->hasFocus());
}

// Row 9 must be scrolled so that row 1 is first; the expected y of 240 is (9 - 1) × 30, matching
// the last value passed to Create.
TEST(FieldMessage, BringsAFieldScrolledOutOfItsGridIntoView) {
    CParamGrid grid;
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(grid.Create(10, 4, 70, 30));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    QWidget* field = grid.GetCellWindow(9, 1);
    // Closing the box without a button is enough, since only scrolling and focus are checked.
    filters::testing::ModalAnswerer answer([](QWidget* modal) { modal->close(); });
    filters::ui::ShowFieldMessage(field, QStringLiteral("Неправильно заданы интервалы частот!"));
    EXPECT_EQ(grid.FirstRow(), 1);
    EXPECT_EQ(field->y(), 240);
    EXPECT_EQ(grid.focusWidget(), field);
}

// Override cursors stack: when the inner one ends the outer one stays, and only after both end is
// there none.
TEST(WaitCursor, NestsAndRestores) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// FindControl reaches the button even though it is a grandchild of root, while ControlId gives -1
// for a widget that was never given an id.
TEST(ControlIds, NameAndNumberFindTheControl) {
    QWidget root;
    auto* inner = new QWidget(&root);
    auto* button = new QPushButton(inner);
    filters::ui::SetControlId(button, "closeButton", 2);
    EXPECT_EQ(button->objectName(), QStringLiteral("closeButton"));
    EXPECT_EQ(filters::ui::ControlId(button), 2);
    EXPECT_EQ(filters::ui::ControlId(inner), -1);
    EXPECT_EQ(filters::ui::FindControl(&root, 2), button);
    EXPECT_EQ(filters::ui::FindControl(&root, 3), nullptr);
    EXPECT_EQ(root.findChild<QPushButton*>(QStringLiteral("closeButton")), button);
}

}  // namespace
