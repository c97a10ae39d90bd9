/*
 * Implements the cell side of the parameter grid. Each cell installs, sizes and releases its own
 * window. The grid supplies the canvas, the placement, the check against other holders and the
 * list of external windows it hands back.
 */
#include "ui/grid_cell.h"

#include "ui/param_grid.h"

bool CGridCell::SetCellWindow(QWidget* window) {
    if (window == nullptr || IsMerged()) return false;
    if (window == m_window) return true;
    QWidget* canvas = m_grid.Canvas();
    if (canvas == nullptr || m_grid.IsHeldByOtherCell(window, this)) return false;
    // A widget cannot be parented to the canvas if it is the canvas or contains it.
    if (window == canvas || window->isAncestorOf(canvas)) return false;

    QPointer<QWidget> previous = m_window;
    // Goes down the block's first column, then right along each row, so every merged cell shares
    // the new window.
    for (CGridCell* rowStart = this; rowStart != nullptr; rowStart = rowStart->m_lower) {
        for (CGridCell* cell = rowStart; cell != nullptr; cell = cell->m_right) cell->m_window = window;
    }
    if (previous && !m_external) delete previous;
    if (window->parentWidget() != canvas) window->setParent(canvas);
    if (m_external) m_grid.KeepExternal(window);
    m_grid.PlaceCell(*this);
    if (m_grid.IsCreated()) window->show();
    return true;
}

bool CGridCell::SetFixedHeight(int height) {
    if (height < 1) return false;
    m_fixedHeight = height;
    return true;
}

bool CGridCell::SetFixedWidth(int width) {
    if (width < 1) return false;
    m_fixedWidth = width;
    return true;
}

void CGridCell::SetExternal(bool external) {
    m_external = external;
    if (external && m_window) m_grid.KeepExternal(m_window);
}

QRect CGridCell::CellRect() const {
    return QRect(QPoint(m_column->start, m_row->start), QSize(m_column->size, m_row->size));
}

QWidget* CGridCell::GetParent() const {
    return m_grid.Canvas();
}

void CGridCell::ReleaseWindow() {
    if (m_window && !m_external && !IsMerged()) delete m_window;
    m_window = nullptr;
}
