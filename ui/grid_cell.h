// The parts of a parameter grid: a cell holds one window; rows and columns hold their cells and
// their place on the canvas. Positions are canvas pixels; end = start + size.
#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QWidget>

class CParamGrid;
class CGridRow;
class CGridColumn;

class CGridCell {
public:
    // False for a null window, for a cell merged into another, and for a window another cell of
    // the grid holds (one window in two places would be deleted twice); the cell's own window
    // again is true and changes nothing. Otherwise the previous window is deleted unless the cell
    // is external, and the window (made a child of the canvas) becomes the window of this cell
    // and of every cell merged into it, placed at once.
    bool SetCellWindow(QWidget* window);
    // The window's height (width) in pixels instead of the cell's span; false below 1.
    bool SetFixedHeight(int height);
    bool SetFixedWidth(int width);
    // An external window belongs to the caller: the cell never deletes it.
    void SetExternal(bool external);

    // The cell's own row and column at the current layout, not the merged block.
    QRect CellRect() const;
    // The canvas: the parent for windows put into the cell.
    QWidget* GetParent() const;
    QWidget* GetWindow() const { return m_window; }
    bool IsVisible() const { return m_visible; }
    bool IsExternal() const { return m_external; }
    bool IsMerged() const { return m_left != nullptr || m_upper != nullptr; }

private:
    friend class CParamGrid;
    CGridCell(CParamGrid& grid, CGridRow& row, CGridColumn& column) : m_grid(grid), m_row(&row), m_column(&column) {}

    // Deletes the window unless external or held by another cell.
    void ReleaseWindow();

    CParamGrid& m_grid;
    QPointer<QWidget> m_window;
    CGridRow* m_row;
    CGridColumn* m_column;
    // Merge links: left and upper point to the neighbours this cell is merged into, right and
    // lower to the cells merged into it.
    CGridCell* m_left = nullptr;
    CGridCell* m_right = nullptr;
    CGridCell* m_upper = nullptr;
    CGridCell* m_lower = nullptr;
    bool m_visible = true;  // false for a cell merged into another; never positioned
    int m_fixedHeight = -1;  // -1: the window fills the cell (across merged cells)
    int m_fixedWidth = -1;
    bool m_external = false;
};

// A row owns its cells; a column only refers to them. Both are linked to their neighbours.
struct CGridLine {
    int start = 0;
    int end = 0;
    int size = 0;
};

class CGridRow : public CGridLine {
public:
    std::vector<std::unique_ptr<CGridCell>> cells;  // in column order
    CGridRow* previous = nullptr;
    CGridRow* next = nullptr;
};

class CGridColumn : public CGridLine {
public:
    std::vector<CGridCell*> cells;  // in row order
    CGridColumn* previous = nullptr;
    CGridColumn* next = nullptr;
};
