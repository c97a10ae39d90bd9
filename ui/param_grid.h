// CParamGrid: a child window that lays out other windows in a table of rows and columns. Every
// cell holds one window (by default a framed edit field); cells merge into rectangles; rows and
// columns have their own heights and widths; when the table is larger than the window, scroll
// bars appear and the table scrolls by whole rows and columns.
//
// All cell windows are children of the canvas, which fills the grid less a one-pixel frame and
// the scroll bars. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include "ui/grid_cell.h"

// The window all cell windows are children of: a gray static, control id 65535.
class CGridCanvas : public QWidget {
    Q_OBJECT

public:
    explicit CGridCanvas(QWidget* parent);
};

class CParamGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxCells = 100000;
    static constexpr int kMaxExtent = 16000000;  // summed row heights or column widths, pixels

    explicit CParamGrid(QWidget* parent = nullptr);
    ~CParamGrid() override;

    // Builds the table in the grid's current size: columns of columnWidth, rows of rowHeight,
    // one hidden edit per cell, then laid out, scroll bars as needed, every cell window shown.
    // An existing table is destroyed first. False (no table) for rows or columns below 1, a
    // negative size, more than kMaxCells cells, a table beyond kMaxExtent, or no memory.
    bool Create(int rows, int columns, int columnWidth, int rowHeight);
    // Removes scroll bars, rows with their cells (and the windows they own), columns and the
    // canvas. External windows survive, without a parent. Also run when the grid is destroyed.
    void Destroy();
    bool IsCreated() const { return m_created; }

    CGridCell* GetCell(int row, int column) const;  // null outside the table
    QWidget* GetCellWindow(int row, int column) const;
    // Merges the rectangle of cells into its top-left cell. False when all four are 0, when it
    // leaves the table or is inverted, or when a cell of it is merged already.
    bool MergeCells(int left, int top, int right, int bottom);
    // False outside the table or below 1 (or beyond kMaxExtent); otherwise relaid with its bars.
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int column, int width);

    // Places every cell window at the current scroll position.
    void Relayout();
    // Canvas and scroll bars to the grid's size, scrolled back to the first row and column.
    void FitToWindow();

    // Scrolls by whole rows and columns, as little as needed, until the cell holding window (or
    // holding a window that contains it, such as a grid inside this one) is in view. False when no
    // cell holds it.
    bool RevealWindow(const QWidget* window);

    enum class Direction { Forward, Backward };
    // How many whole rows (columns), from the first shown one downwards (rightwards) or upwards
    // (leftwards), fit in the canvas; at least 1, so paging always moves.
    int RowsThatFit(Direction direction) const;
    int ColumnsThatFit(Direction direction) const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int FirstRow() const { return m_firstRow; }
    int FirstColumn() const { return m_firstColumn; }
    QWidget* Canvas() const { return m_canvas; }
    QScrollBar* VerticalBar() const { return m_verticalBar; }
    QScrollBar* HorizontalBar() const { return m_horizontalBar; }

    // Whether another visible cell than except holds window.
    bool IsHeldByOtherCell(const QWidget* window, const CGridCell* except) const;
    // Places one cell's window by the current layout (after SetCellWindow).
    void PlaceCell(const CGridCell& cell);
    // Remembers a window of an external cell, to keep it alive through Destroy.
    void KeepExternal(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Build(int rows, int columns, int columnWidth, int rowHeight);
    void PositionLines();
    // Decides both bars, sizes the canvas, then sets each bar's range, page and position.
    void UpdateScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);
    QRect CellSpan(const CGridCell& cell) const;
    int Extent() const;

    std::vector<std::unique_ptr<CGridRow>> m_rows;
    std::vector<std::unique_ptr<CGridColumn>> m_columns;
    QPointer<CGridCanvas> m_canvas;
    QPointer<QScrollBar> m_verticalBar;
    QPointer<QScrollBar> m_horizontalBar;
    std::vector<QPointer<QWidget>> m_externalWindows;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    bool m_needsVertical = false;
    bool m_needsHorizontal = false;
    bool m_created = false;
};
