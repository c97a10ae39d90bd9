// The parameter grid offscreen: geometry of cells, canvas and scroll bars, merges, windows in
// cells, scrolling by whole rows, resizing and destruction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include "ui/control_id.h"
#include "ui/param_grid.h"

namespace {

using Direction = CParamGrid::Direction;

// A shown grid of the given size with the 10 x 4 table of 70 x 30 cells unless told otherwise.
class ParamGrid : public ::testing::Test {
protected:
    void Build(int width = 400, int height = 300, int rows = 10, int columns = 4, int columnWidth = 70,
               int rowHeight = 30) {
        grid_.resize(width, height);
        grid_.show();
        ASSERT_TRUE(grid_.Create(rows, columns, columnWidth, rowHeight));
    }
    // The y of row r's cells in canvas coordinates.
    int RowTop(int row) const { return grid_.GetCell(row, 0)->CellRect().top(); }
    void Trigger(QAbstractSlider::SliderAction action) {
        ASSERT_NE(grid_.VerticalBar(), nullptr);
        grid_.VerticalBar()->triggerAction(action);
    }

    CParamGrid grid_;
};

TEST_F(ParamGrid, CreateRefusesBadSizesAndBuildsNothing) {
    grid_.resize(400, 300);
    const struct {
        int rows, columns, columnWidth, rowHeight;
    } bad[] = {{0, 4, 70, 30},  {10, 0, 70, 30},     {10, 4, -1, 30},   {10, 4, 70, -1},
               {-3, 4, 70, 30}, {1000, 1000, 1, 1}, {2, 1, 1, CParamGrid::kMaxExtent}};
    for (const auto& b : bad) {
        EXPECT_FALSE(grid_.Create(b.rows, b.columns, b.columnWidth, b.rowHeight))
            << b.rows << "x" << b.columns << " " << b.columnWidth << "x" << b.rowHeight;
        EXPECT_FALSE(grid_.IsCreated());
        EXPECT_EQ(grid_.GetCell(0, 0), nullptr);
        EXPECT_EQ(grid_.Canvas(), nullptr);
    }
    EXPECT_TRUE(grid_.Create(1, 1, 0, 0));  // zero sizes are allowed
}

TEST_F(ParamGrid, CellsAreShownFramedEditsOfTheCanvasInTheirRectangles) {
    Build();
    EXPECT_EQ(grid_.FirstRow(), 0);
    EXPECT_EQ(grid_.FirstColumn(), 0);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* edit = qobject_cast<QLineEdit*>(grid_.GetCellWindow(r, c));
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isVisible());
            EXPECT_TRUE(edit->hasFrame());
            EXPECT_EQ(edit->parentWidget(), grid_.Canvas());
            EXPECT_EQ(edit->geometry(), QRect(c * 70, r * 30, 70, 30));
            EXPECT_EQ(grid_.GetCell(r, c)->GetParent(), grid_.Canvas());
        }
    }
    // Ids come from one counter: consecutive in row order.
    const int first = filters::ui::ControlId(grid_.GetCellWindow(0, 0));
    EXPECT_EQ(filters::ui::ControlId(grid_.GetCellWindow(1, 0)), first + 4);
    EXPECT_EQ(filters::ui::ControlId(grid_.Canvas()), 65535);
    EXPECT_EQ(grid_.GetCell(10, 0), nullptr);
    EXPECT_EQ(grid_.GetCell(0, -1), nullptr);
}

// The documented example: 10 rows of 30 in a 300-pixel-high grid need a bar of 0 .. 9 paging
// by 9 rows (270 fits the 298-pixel canvas, 300 does not).
TEST_F(ParamGrid, TenRowsInThreeHundredPixelsGetAVerticalBar) {
    Build();
    const int extent = grid_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid_);
    QScrollBar* bar = grid_.VerticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(grid_.HorizontalBar(), nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 9);
    EXPECT_EQ(bar->pageStep(), 9);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(filters::ui::ControlId(bar), 1);
    // Along the right edge, leaving the corner square free although there is no horizontal bar.
    EXPECT_EQ(bar->geometry(), QRect(400 - 1 - extent, 1, extent, 300 - 2 - extent));
    EXPECT_EQ(grid_.Canvas()->geometry(), QRect(1, 1, 400 - 2 - extent, 298));
    EXPECT_EQ(grid_.RowsThatFit(Direction::Forward), 9);
}

TEST_F(ParamGrid, BothBarsAreDecidedBeforeThePagesAreCounted) {
    // 10 columns of 50 = 500 > 398: a horizontal bar, which leaves the canvas 284 high: the
    // 9 rows of 30 (270) still fit but 10 do not; a table of 9.6 rows needs the vertical bar only
    // because of the horizontal one.
    Build(400, 300, 10, 10, 50, 29);  // 290 <= 298 without the bar, > 284 with it
    const int extent = grid_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid_);
    ASSERT_NE(grid_.HorizontalBar(), nullptr);
    ASSERT_NE(grid_.VerticalBar(), nullptr);
    EXPECT_EQ(grid_.Canvas()->geometry(), QRect(1, 1, 398 - extent, 298 - extent));
    EXPECT_EQ(grid_.VerticalBar()->pageStep(), (298 - extent) / 29);
    EXPECT_EQ(grid_.HorizontalBar()->pageStep(), (398 - extent) / 50);
    EXPECT_EQ(grid_.HorizontalBar()->geometry(), QRect(1, 300 - 1 - extent, 398 - extent, extent));
}

// The documented merge: rows 7 .. 9 over all four columns.
TEST_F(ParamGrid, AWindowInAMergedBlockSpansIt) {
    Build();
    ASSERT_TRUE(grid_.MergeCells(0, 7, 3, 9));
    QPointer<QWidget> merged = grid_.GetCellWindow(8, 1);
    EXPECT_EQ(merged, grid_.GetCellWindow(7, 0));
    auto* label = new QLabel(QStringLiteral("Интервалы"));
    ASSERT_TRUE(grid_.GetCell(7, 0)->SetCellWindow(label));
    EXPECT_TRUE(merged.isNull()) << "the block's own edit is replaced";
    EXPECT_EQ(label->parentWidget(), grid_.Canvas());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->geometry(), QRect(0, 210, 280, 90));
    EXPECT_EQ(grid_.GetCellWindow(9, 3), label);
    EXPECT_FALSE(grid_.GetCell(8, 1)->SetCellWindow(new QLabel(label->parentWidget())));
    EXPECT_FALSE(grid_.GetCell(8, 1)->IsVisible());
    // Its own row and column, not the block.
    EXPECT_EQ(grid_.GetCell(7, 0)->CellRect(), QRect(0, 210, 70, 30));
    // Laid out after the cells around it, it lies above them.
    const QObjectList& order = grid_.Canvas()->children();
    EXPECT_GT(order.indexOf(label), order.indexOf(grid_.GetCellWindow(6, 3)));
}

TEST_F(ParamGrid, MergesThatCannotBeMadeAreRefused) {
    Build();
    ASSERT_TRUE(grid_.MergeCells(1, 2, 2, 3));
    QPointer<QWidget> untouched = grid_.GetCellWindow(5, 0);
    const struct {
        int left, top, right, bottom;
    } bad[] = {
        {0, 0, 0, 0},    // all four 0
        {2, 3, 3, 4},    // overlaps the block
        {0, 0, 1, 2},    // touches its corner
        {-1, 4, 0, 5},   // left of the table
        {0, -1, 0, 1},   // above it
        {0, 4, 4, 5},    // right of it
        {0, 8, 0, 10},   // below it
        {3, 4, 2, 5},    // inverted
        {0, 6, 1, 5},    // inverted
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(grid_.MergeCells(b.left, b.top, b.right, b.bottom))
            << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    }
    EXPECT_FALSE(untouched.isNull());
    EXPECT_TRUE(grid_.GetCell(5, 0)->IsVisible());
}

TEST_F(ParamGrid, AnExternalWindowOutlivesItsReplacementAndTheTable) {
    Build();
    CGridCell* cell = grid_.GetCell(2, 1);
    auto* first = new QLabel(QStringLiteral("внешнее"));
    cell->SetExternal(true);
    ASSERT_TRUE(cell->SetCellWindow(first));
    QPointer<QWidget> firstAlive(first);
    ASSERT_TRUE(cell->SetCellWindow(new QLabel(QStringLiteral("второе"))));
    EXPECT_FALSE(firstAlive.isNull());

    // A cell that owns its window deletes it on replacement.
    QPointer<QWidget> owned = grid_.GetCellWindow(3, 1);
    ASSERT_TRUE(grid_.GetCell(3, 1)->SetCellWindow(new QLabel));
    EXPECT_TRUE(owned.isNull());

    grid_.Destroy();
    ASSERT_FALSE(firstAlive.isNull());
    EXPECT_EQ(firstAlive->parentWidget(), nullptr);
    delete first;
}

TEST_F(ParamGrid, OneWindowLivesInOneCellOnly) {
    Build();
    QWidget* own = grid_.GetCellWindow(1, 1);
    EXPECT_TRUE(grid_.GetCell(1, 1)->SetCellWindow(own)) << "its own window again: nothing to do";
    EXPECT_EQ(grid_.GetCellWindow(1, 1), own);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(grid_.GetCell(1, 2)->SetCellWindow(own)) << "held by another cell";
    EXPECT_EQ(grid_.GetCellWindow(1, 1), own);
    EXPECT_FALSE(grid_.GetCell(1, 2)->SetCellWindow(nullptr));
    EXPECT_FALSE(grid_.GetCell(1, 2)->SetCellWindow(grid_.Canvas()));
}

TEST_F(ParamGrid, ScrollingMovesByWholeRowsAndStaysInTheTable) {
    Build();
    const struct {
        QAbstractSlider::SliderAction action;
        int firstRow;
    } steps[] = {
        {QAbstractSlider::SliderSingleStepSub, 0},  // line up at the top stays
        {QAbstractSlider::SliderSingleStepAdd, 1},
        {QAbstractSlider::SliderPageStepAdd, 9},    // 9 rows fit from row 1: 1 + 9 = 10, at most 9
        {QAbstractSlider::SliderPageStepAdd, 9},    // the last page never goes further
        {QAbstractSlider::SliderSingleStepAdd, 9},
        {QAbstractSlider::SliderPageStepSub, 0},    // 10 rows up from 9 fit? 9 do: 9 - 9 = 0
        {QAbstractSlider::SliderToMaximum, 9},
        {QAbstractSlider::SliderToMinimum, 0},
    };
    for (const auto& step : steps) {
        Trigger(step.action);
        EXPECT_EQ(grid_.FirstRow(), step.firstRow) << "action " << step.action;
        EXPECT_EQ(grid_.VerticalBar()->value(), step.firstRow);
        EXPECT_EQ(RowTop(step.firstRow), 0) << "the first shown row is at the top";
        EXPECT_EQ(RowTop(0), -30 * step.firstRow) << "earlier rows lie above the canvas";
        EXPECT_EQ(grid_.GetCellWindow(0, 0)->y(), -30 * step.firstRow);
    }
    grid_.VerticalBar()->setSliderPosition(4);  // dragging the thumb
    EXPECT_EQ(grid_.FirstRow(), 4);
    EXPECT_EQ(grid_.GetCellWindow(4, 2)->geometry(), QRect(140, 0, 70, 30));
}

TEST_F(ParamGrid, ColumnsScrollLikeRows) {
    Build(400, 300, 3, 12, 100, 30);  // 1200 wide in 398: columns scroll, 3 per page
    QScrollBar* bar = grid_.HorizontalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(grid_.VerticalBar(), nullptr);
    EXPECT_EQ(bar->maximum(), 11);
    EXPECT_EQ(bar->pageStep(), 3);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid_.FirstColumn(), 3);
    EXPECT_EQ(grid_.GetCellWindow(1, 3)->geometry(), QRect(0, 30, 100, 30));
    EXPECT_EQ(grid_.GetCellWindow(1, 0)->x(), -300);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid_.FirstColumn(), 11);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid_.FirstColumn(), 11);
}

TEST_F(ParamGrid, RevealScrollsAWindowIntoViewByWholeRows) {
    Build();
    QWidget* last = grid_.GetCellWindow(9, 2);
    ASSERT_TRUE(grid_.RevealWindow(last));
    EXPECT_EQ(grid_.FirstRow(), 1) << "as little as needed: rows 1 .. 9 fit";
    EXPECT_EQ(grid_.VerticalBar()->value(), 1);
    EXPECT_LE(last->geometry().bottom(), grid_.Canvas()->height());
    ASSERT_TRUE(grid_.RevealWindow(grid_.GetCellWindow(0, 0)));
    EXPECT_EQ(grid_.FirstRow(), 0);
    QWidget stranger;
    EXPECT_FALSE(grid_.RevealWindow(&stranger));
    // A field inside a grid inside this one: the outer grid shows the inner one.
    ASSERT_TRUE(grid_.MergeCells(0, 7, 3, 9));
    auto* inner = new CParamGrid;
    inner->resize(280, 90);
    ASSERT_TRUE(grid_.GetCell(7, 0)->SetCellWindow(inner));
    ASSERT_TRUE(inner->Create(1, 2, 50, 30));
    ASSERT_TRUE(grid_.RevealWindow(inner->GetCellWindow(0, 1)));
    EXPECT_EQ(grid_.FirstRow(), 1) << "the whole block, rows 7 .. 9, in view";
    const QRect shown(inner->GetCellWindow(0, 1)->mapTo(grid_.Canvas(), QPoint(0, 0)), QSize(50, 30));
    EXPECT_TRUE(grid_.Canvas()->rect().contains(shown));
}

TEST_F(ParamGrid, PagesCountTheRowsThatFitInTheirDirection) {
    Build();
    ASSERT_TRUE(grid_.SetRowHeight(8, 200));  // rows 0..9: 30 x 8, 200, 30
    // From row 0 down: 9 rows would be 440 > 298: 8 rows (240) fit... 240 + 200 > 298.
    EXPECT_EQ(grid_.RowsThatFit(Direction::Forward), 8);
    Trigger(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid_.FirstRow(), 9);
    // From row 9 up: 30 + 200 = 230 fits, + 30 = 260 fits, + 30 = 290 fits, + 30 > 298.
    EXPECT_EQ(grid_.RowsThatFit(Direction::Backward), 4);
    Trigger(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(grid_.FirstRow(), 5);
    // A row taller than the canvas still pages by one.
    ASSERT_TRUE(grid_.SetRowHeight(5, 1000));
    EXPECT_EQ(grid_.RowsThatFit(Direction::Forward), 1);
    Trigger(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid_.FirstRow(), 6);
    EXPECT_EQ(grid_.VerticalBar()->value(), 6) << "the bar follows a relayout's position";
}

TEST_F(ParamGrid, ResizingAddsAndRemovesTheBarAndScrollsBack) {
    Build(400, 400);
    EXPECT_EQ(grid_.VerticalBar(), nullptr);
    grid_.resize(400, 200);
    ASSERT_NE(grid_.VerticalBar(), nullptr);
    EXPECT_EQ(grid_.VerticalBar()->pageStep(), 6);  // 198 / 30
    Trigger(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid_.FirstRow(), 6);
    grid_.resize(400, 400);
    EXPECT_EQ(grid_.VerticalBar(), nullptr);
    EXPECT_EQ(grid_.FirstRow(), 0);
    EXPECT_EQ(grid_.GetCellWindow(0, 0)->pos(), QPoint(0, 0));
    EXPECT_EQ(grid_.Canvas()->geometry(), QRect(1, 1, 398, 398));
}

TEST_F(ParamGrid, ABarThatGoesWhileScrolledTakesTheRowsBack) {
    Build();
    Trigger(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(grid_.FirstRow(), 9);
    for (int r = 0; r < 10; ++r) ASSERT_TRUE(grid_.SetRowHeight(r, 20));  // 200 fits now
    EXPECT_EQ(grid_.VerticalBar(), nullptr);
    EXPECT_EQ(grid_.FirstRow(), 0);
    EXPECT_EQ(RowTop(0), 0);
}

TEST_F(ParamGrid, SizesOutsideTheTableOrBelowOneAreRefused) {
    Build();
    EXPECT_FALSE(grid_.SetRowHeight(10, 30));
    EXPECT_FALSE(grid_.SetRowHeight(-1, 30));
    EXPECT_FALSE(grid_.SetRowHeight(0, 0));
    EXPECT_FALSE(grid_.SetRowHeight(0, CParamGrid::kMaxExtent));
    EXPECT_FALSE(grid_.SetColumnWidth(4, 70));
    EXPECT_FALSE(grid_.SetColumnWidth(0, 0));
    CGridCell* cell = grid_.GetCell(0, 0);
    EXPECT_FALSE(cell->SetFixedHeight(0));
    EXPECT_FALSE(cell->SetFixedWidth(-5));
    grid_.Relayout();
    EXPECT_EQ(grid_.GetCellWindow(0, 0)->geometry(), QRect(0, 0, 70, 30));

    ASSERT_TRUE(grid_.SetColumnWidth(1, 120));
    EXPECT_EQ(grid_.GetCellWindow(0, 2)->geometry(), QRect(190, 0, 70, 30));
}

TEST_F(ParamGrid, FixedSizesOverrideTheSpanInTheirDirectionOnly) {
    Build();
    ASSERT_TRUE(grid_.MergeCells(1, 1, 3, 2));
    CGridCell* cell = grid_.GetCell(1, 1);
    ASSERT_TRUE(cell->SetFixedWidth(100));
    grid_.Relayout();
    EXPECT_EQ(cell->GetWindow()->geometry(), QRect(70, 30, 100, 60));
    ASSERT_TRUE(cell->SetFixedHeight(22));
    grid_.Relayout();
    EXPECT_EQ(cell->GetWindow()->geometry(), QRect(70, 30, 100, 22));
}

TEST_F(ParamGrid, PaintsABlackFrameAroundTheWorkspace) {
    Build(400, 300, 2, 2, 70, 30);  // leaves workspace visible right of and below the canvas
    grid_.GetCell(0, 0)->GetParent()->hide();  // the grid's own painting only
    const QImage picture = grid_.grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(399, 299), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(200, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(200, 150), QColor(171, 171, 171));
}

TEST_F(ParamGrid, DestroyRemovesEverythingAndCreateWorksAgain) {
    Build();
    QPointer<QWidget> canvas = grid_.Canvas();
    QPointer<QWidget> bar = grid_.VerticalBar();
    QPointer<QWidget> edit = grid_.GetCellWindow(3, 3);
    grid_.Destroy();
    EXPECT_FALSE(grid_.IsCreated());
    EXPECT_TRUE(canvas.isNull());
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(grid_.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid_.RowCount(), 0);

    ASSERT_TRUE(grid_.Create(2, 3, 50, 20));
    EXPECT_EQ(grid_.RowCount(), 2);
    EXPECT_EQ(grid_.VerticalBar(), nullptr);
    // A second Create replaces the table instead of leaking it.
    QPointer<QWidget> old = grid_.GetCellWindow(1, 1);
    ASSERT_TRUE(grid_.Create(3, 3, 50, 20));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(grid_.Canvas()->findChildren<QLineEdit*>().size(), 9);
}

TEST_F(ParamGrid, ScrollingKeepsTheFocusInItsEdit) {
    Build();
    grid_.activateWindow();
    QLineEdit* edit = qobject_cast<QLineEdit*>(grid_.GetCellWindow(5, 1));
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    Trigger(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(edit->hasFocus());
}

}  // namespace
