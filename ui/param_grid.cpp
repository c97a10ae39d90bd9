/*
 * Implements a scrollable grid of child windows on a canvas. Rows own their cells, columns refer
 * to the same cells, and each cell starts with a hidden QLineEdit. Scrolling changes only the
 * first shown row and column. Relayout then recomputes every line's start and end from them and
 * places each visible cell's window over its span, so earlier lines sit at negative positions off
 * the canvas. UpdateScrollBars decides which bars exist and sizes the canvas around them.
 */
#include "ui/param_grid.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "ui/control_id.h"

namespace {

// Ids of the default cell edits, shared by all grids of the process.
std::atomic<int> g_nextCellId{0};

// A new row or column of size pixels at the end of lines, linked to the one before it.
template <class Line>
Line& AppendLine(std::vector<std::unique_ptr<Line>>& lines, int size, int cells) {
    // The reserve is for the other dimension: a row holds one cell per column, a column one per
    // row.
    auto line = std::make_unique<Line>();
    line->size = size;
    line->cells.reserve(cells);
    if (!lines.empty()) {
        // Both neighbours are linked, so a line can walk to its previous and next line.
        line->previous = lines.back().get();
        lines.back()->next = line.get();
    }
    lines.push_back(std::move(line));
    return *lines.back();
}

constexpr QColor kWorkspaceColour(171, 171, 171);  // the application-workspace colour

template <class Line>
std::int64_t TotalSize(const std::vector<std::unique_ptr<Line>>& lines) {
    std::int64_t total = 0;
    // Summed in 64 bits, so many lines near the extent limit cannot overflow int.
    for (const auto& line : lines) total += line->size;
    return total;
}

// The first shown line starts at 0; those after it follow, those before it end where their
// successor starts (left of or above the canvas).
template <class Line>
void PositionFrom(std::vector<std::unique_ptr<Line>>& lines, int first) {
    if (lines.empty()) return;
    lines[first]->start = 0;
    lines[first]->end = lines[first]->size;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        lines[i]->start = lines[i - 1]->end;
        lines[i]->end = lines[i]->start + lines[i]->size;
    }
    for (int i = first - 1; i >= 0; --i) {
        lines[i]->end = lines[i + 1]->start;
        lines[i]->start = lines[i]->end - lines[i]->size;
    }
}

// Sets one row's height (column's width); false for an index outside, a size below 1, or a
// table that would grow beyond the extent limit.
template <class Line>
bool Resize(std::vector<std::unique_ptr<Line>>& lines, int index, int size) {
    if (index < 0 || index >= static_cast<int>(lines.size()) || size < 1) return false;
    // The line's old size is swapped for the new one in the total before the check, so a table
    // already at the limit can still shrink a line.
    if (TotalSize(lines) - lines[index]->size + size > CParamGrid::kMaxExtent) return false;
    lines[index]->size = size;
    return true;
}

// Whole lines from first onwards (or backwards) whose sizes add up to at most room; at least 1.
template <class Line>
int LinesThatFit(const std::vector<std::unique_ptr<Line>>& lines, int first, int room,
                 CParamGrid::Direction direction) {
    const int step = direction == CParamGrid::Direction::Forward ? 1 : -1;
    std::int64_t sum = 0;
    int count = 0;
    // Stops at the first line that overflows the room. The max below counts a line taller than the
    // room as 1, so a page step always moves.
    for (int i = first; i >= 0 && i < static_cast<int>(lines.size()); i += step) {
        sum += lines[i]->size;
        if (sum > room) break;
        ++count;
    }
    return std::max(count, 1);
}

}  // namespace

CGridCanvas::CGridCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    filters::ui::SetControlId(this, "canvas", 65535);
}

CParamGrid::CParamGrid(QWidget* parent) : QWidget(parent) {}

CParamGrid::~CParamGrid() {
    Destroy();
}

bool CParamGrid::Create(int rows, int columns, int columnWidth, int rowHeight) {
    // Any earlier table is removed first, so a refused or failed Create leaves an empty grid that
    // is not marked created.
    Destroy();
    if (rows < 1 || columns < 1 || columnWidth < 0 || rowHeight < 0) return false;
    // The products are taken in 64 bits: 100000 rows of 30000 pixels would overflow int.
    if (static_cast<std::int64_t>(rows) * columns > kMaxCells ||
        static_cast<std::int64_t>(rows) * rowHeight > kMaxExtent ||
        static_cast<std::int64_t>(columns) * columnWidth > kMaxExtent)
        return false;
    // If a bad_alloc is thrown part-way, the half-built table is taken down by the Destroy below.
    try {
        if (Build(rows, columns, columnWidth, rowHeight)) return true;
    } catch (const std::bad_alloc&) {
    }
    Destroy();
    return false;
}

bool CParamGrid::Build(int rows, int columns, int columnWidth, int rowHeight) {
    m_canvas = new CGridCanvas(this);
    // Inset by one pixel for the frame paintEvent draws; UpdateScrollBars sizes the canvas again.
    m_canvas->setGeometry(rect().adjusted(1, 1, -1, -1));
    m_columns.reserve(columns);
    // Columns are built before rows, so each new cell can refer to its column and join its cell
    // list.
    for (int c = 0; c < columns; ++c) AppendLine(m_columns, columnWidth, rows);
    m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        CGridRow& row = AppendLine(m_rows, rowHeight, columns);
        for (int c = 0; c < columns; ++c) {
            std::unique_ptr<CGridCell> cell(new CGridCell(*this, row, *m_columns[c]));
            auto* edit = new QLineEdit(m_canvas);
            edit->setVisible(false);
            edit->setFrame(true);
            edit->setFocusPolicy(Qt::StrongFocus);
            // fetch_add gives every edit a distinct id, across grids and threads.
            filters::ui::SetControlId(edit, "cell", g_nextCellId.fetch_add(1));
            cell->m_window = edit;
            m_columns[c]->cells.push_back(cell.get());
            row.cells.push_back(std::move(cell));
        }
    }
    m_firstRow = m_firstColumn = 0;
    // The bars come before Relayout because they fix the canvas size, and a bar that goes away
    // resets the first line.
    UpdateScrollBars();
    Relayout();
    for (const auto& row : m_rows) {
        for (const auto& cell : row->cells) {
            // Windows are shown only once every visible cell has its place. Until m_created is
            // set, SetCellWindow does not show a new window itself.
            if (cell->m_visible && cell->m_window) cell->m_window->show();
        }
    }
    m_canvas->show();
    m_created = true;
    return true;
}

void CParamGrid::Destroy() {
    // Cleared first, so a resizeEvent during teardown does not relayout a half-removed table.
    m_created = false;
    delete m_verticalBar;
    delete m_horizontalBar;
    for (const auto& row : m_rows) {
        // Windows are released while the cells and their merge links still exist, before the lines
        // are cleared.
        for (const auto& cell : row->cells) cell->ReleaseWindow();
    }
    m_rows.clear();
    m_columns.clear();
    // Windows of external cells belong to their owners: they leave the canvas before it goes.
    for (const QPointer<QWidget>& window : m_externalWindows) {
        if (window && m_canvas && window->parentWidget() == m_canvas) {
            window->hide();
            window->setParent(nullptr);
        }
    }
    m_externalWindows.clear();
    delete m_canvas;
    m_firstRow = m_firstColumn = 0;
    m_needsVertical = m_needsHorizontal = false;
}

CGridCell* CParamGrid::GetCell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return nullptr;
    return m_rows[row]->cells[column].get();
}

QWidget* CParamGrid::GetCellWindow(int row, int column) const {
    const CGridCell* cell = GetCell(row, column);
    return cell != nullptr ? cell->GetWindow() : nullptr;
}

bool CParamGrid::MergeCells(int left, int top, int right, int bottom) {
    if (left == 0 && top == 0 && right == 0 && bottom == 0) return false;
    if (top < 0 || left < 0 || bottom >= RowCount() || right >= ColumnCount() || left > right ||
        top > bottom)
        return false;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const CGridCell* cell = GetCell(r, c);
            // A block that touches any cell already in a merge is refused, so merged blocks never
            // overlap.
            if (cell->m_left || cell->m_right || cell->m_upper || cell->m_lower) return false;
        }
    }
    // The top-left cell keeps its window; every other cell in the block takes that window and
    // becomes invisible, so only the corner is placed.
    QWidget* window = GetCell(top, left)->m_window;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (r == top && c == left) continue;
            CGridCell* cell = GetCell(r, c);
            // Links stay inside the block. Merging (0,0)-(1,1): (0,1) links left to (0,0), (1,0)
            // links up to (0,0), and (1,1) links left to (1,0) and up to (0,1).
            if (c > left) {
                cell->m_left = GetCell(r, c - 1);
                cell->m_left->m_right = cell;
            }
            if (r > top) {
                cell->m_upper = GetCell(r - 1, c);
                cell->m_upper->m_lower = cell;
            }
            cell->m_visible = false;
            QWidget* own = cell->m_window;
            // After the merge no cell refers to a non-external cell's own window any more, so it
            // is deleted here.
            if (own != nullptr && own != window) {
                if (cell->m_external) {
                    own->hide();  // its owner's; only out of sight
                } else {
                    delete own;
                }
            }
            cell->m_window = window;
        }
    }
    Relayout();
    return true;
}

bool CParamGrid::SetRowHeight(int row, int height) {
    if (!Resize(m_rows, row, height)) return false;
    UpdateScrollBars();
    Relayout();
    return true;
}

bool CParamGrid::SetColumnWidth(int column, int width) {
    if (!Resize(m_columns, column, width)) return false;
    UpdateScrollBars();
    Relayout();
    return true;
}

void CParamGrid::PositionLines() {
    PositionFrom(m_rows, m_firstRow);
    PositionFrom(m_columns, m_firstColumn);
}

// The last cells reached by right and by lower links mark the block's last column and row. A fixed
// width or height overrides that span.
QRect CParamGrid::CellSpan(const CGridCell& cell) const {
    const CGridCell* lastRight = &cell;
    while (lastRight->m_right != nullptr) lastRight = lastRight->m_right;
    const CGridCell* lastBelow = &cell;
    while (lastBelow->m_lower != nullptr) lastBelow = lastBelow->m_lower;
    const int left = cell.m_column->start;
    const int top = cell.m_row->start;
    const int width = cell.m_fixedWidth > 0 ? cell.m_fixedWidth : lastRight->m_column->end - left;
    const int height = cell.m_fixedHeight > 0 ? cell.m_fixedHeight : lastBelow->m_row->end - top;
    return QRect(left, top, width, height);
}

void CParamGrid::PlaceCell(const CGridCell& cell) {
    // Invisible cells share their corner's window and must not move it.
    if (!cell.m_visible || !cell.m_window) return;
    cell.m_window->setGeometry(CellSpan(cell));
    cell.m_window->raise();
}

// Windows stay shown while they move (hiding the focused edit would move the focus away on
// every scroll); painting waits until all are in place. Each placed window is raised, so a
// window placed later lies above an earlier one at the same place.
void CParamGrid::Relayout() {
    if (!m_canvas) return;
    PositionLines();
    m_canvas->setUpdatesEnabled(false);
    for (const auto& row : m_rows) {
        for (const auto& cell : row->cells) PlaceCell(*cell);
    }
    m_canvas->setUpdatesEnabled(true);
}

void CParamGrid::FitToWindow() {
    if (!m_created) return;
    // Every refit scrolls back to the first row and column before the bars are recomputed.
    m_firstRow = m_firstColumn = 0;
    UpdateScrollBars();
    Relayout();
}

int CParamGrid::Extent() const {
    // The style's scroll bar thickness, used for both bars and for the corner square.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void CParamGrid::UpdateScrollBars() {
    if (!m_canvas) return;
    const int extent = Extent();
    // The room inside the one-pixel frame on each side.
    const int roomWidth = std::max(width() - 2, 0);
    const int roomHeight = std::max(height() - 2, 0);
    const std::int64_t tableHeight = TotalSize(m_rows);
    const std::int64_t tableWidth = TotalSize(m_columns);
    // Each bar takes room from the other direction.
    m_needsVertical = tableHeight > roomHeight;
    // Needs are settled in two rounds. Example: room 200x100, extent 16, table 190x110. The
    // vertical bar is needed (110 > 100), which leaves 184 of width, so the horizontal bar is
    // needed; both then stay needed.
    m_needsHorizontal = tableWidth > roomWidth - (m_needsVertical ? extent : 0);
    m_needsVertical = tableHeight > roomHeight - (m_needsHorizontal ? extent : 0);
    m_needsHorizontal = tableWidth > roomWidth - (m_needsVertical ? extent : 0);

    // The canvas takes the room the bars leave free.
    m_canvas->setGeometry(1, 1, std::max(roomWidth - (m_needsVertical ? extent : 0), 0),
                          std::max(roomHeight - (m_needsHorizontal ? extent : 0), 0));

    // The corner square stays free whether or not the other bar exists.
    struct Bar {
        QPointer<QScrollBar>& bar;
        bool needed;
        Qt::Orientation orientation;
        QRect place;
        int& first;
        int count;
        const char* name;
    };
    // The fields are references to members, so one loop can create, place or delete either bar and
    // reset its first line.
    Bar bars[] = {
        {m_verticalBar, m_needsVertical, Qt::Vertical,
         QRect(width() - 1 - extent, 1, extent, std::max(roomHeight - extent, 0)), m_firstRow,
         RowCount(), "verticalBar"},
        {m_horizontalBar, m_needsHorizontal, Qt::Horizontal,
         QRect(1, height() - 1 - extent, std::max(roomWidth - extent, 0), extent), m_firstColumn,
         ColumnCount(), "horizontalBar"},
    };
    for (Bar& b : bars) {
        if (!b.needed) {
            // Without a bar the rows above the canvas could not be reached again.
            delete b.bar;
            b.first = 0;
            continue;
        }
        if (!b.bar) {
            // The bar's parent is the grid, not the canvas, so it stays outside the scrolled area.
            // The lambda carries the orientation, so one slot serves both bars.
            b.bar = new QScrollBar(b.orientation, this);
            filters::ui::SetControlId(b.bar, b.name, 1);
            const Qt::Orientation orientation = b.orientation;
            connect(b.bar, &QScrollBar::actionTriggered, this,
                    [this, orientation](int action) { OnScrollAction(orientation, action); });
        }
        b.bar->setGeometry(b.place);
        b.bar->show();
    }
    if (m_verticalBar) {
        // The range counts first-row indices, so the last row can be scrolled to the top; the page
        // step is the number of rows that fit from the current first row.
        m_verticalBar->setRange(0, RowCount() - 1);
        m_verticalBar->setPageStep(RowsThatFit(Direction::Forward));
        m_verticalBar->setSingleStep(1);
        m_verticalBar->setValue(m_firstRow);
        // With a single row there is nothing to scroll to.
        m_verticalBar->setEnabled(RowCount() > 1);
    }
    if (m_horizontalBar) {
        m_horizontalBar->setRange(0, ColumnCount() - 1);
        m_horizontalBar->setPageStep(ColumnsThatFit(Direction::Forward));
        m_horizontalBar->setSingleStep(1);
        m_horizontalBar->setValue(m_firstColumn);
        m_horizontalBar->setEnabled(ColumnCount() > 1);
    }
}

int CParamGrid::RowsThatFit(Direction direction) const {
    // Uses the canvas height that UpdateScrollBars set, not the grid's.
    return LinesThatFit(m_rows, m_firstRow, m_canvas ? m_canvas->height() : 0, direction);
}

int CParamGrid::ColumnsThatFit(Direction direction) const {
    return LinesThatFit(m_columns, m_firstColumn, m_canvas ? m_canvas->width() : 0, direction);
}

void CParamGrid::OnScrollAction(Qt::Orientation orientation, int action) {
    const bool vertical = orientation == Qt::Vertical;
    QScrollBar* bar = vertical ? m_verticalBar : m_horizontalBar;
    if (bar == nullptr) return;
    int& first = vertical ? m_firstRow : m_firstColumn;
    const int last = (vertical ? RowCount() : ColumnCount()) - 1;
    const auto fit = [&](Direction d) { return vertical ? RowsThatFit(d) : ColumnsThatFit(d); };
    int value = first;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: value = first - 1; break;
        case QAbstractSlider::SliderSingleStepAdd: value = first + 1; break;
        // A page back moves by the lines that fit ending at the first line, a page forward by
        // those starting at it. Rows of 30, 30 and 60 px, a 70 px canvas, first 0: two rows fit,
        // so first becomes 2.
        case QAbstractSlider::SliderPageStepSub: value = first - fit(Direction::Backward); break;
        case QAbstractSlider::SliderPageStepAdd: value = first + fit(Direction::Forward); break;
        case QAbstractSlider::SliderMove: value = bar->sliderPosition(); break;
        case QAbstractSlider::SliderToMinimum: value = 0; break;
        case QAbstractSlider::SliderToMaximum: value = last; break;
        default: break;
    }
    // Keeps value within 0..last; the max keeps the upper bound at least 0 for an empty table.
    value = std::clamp(value, 0, std::max(last, 0));
    if (value != first) {
        first = value;
        Relayout();
    }
    bar->setSliderPosition(value);  // the bar's own step is replaced by ours
}

bool CParamGrid::RevealWindow(const QWidget* window) {
    if (window == nullptr || !m_canvas) return false;
    const CGridCell* holder = nullptr;
    for (const auto& row : m_rows) {
        for (const auto& cell : row->cells) {
            // A widget inside a cell's window also counts, and the last matching visible cell
            // wins.
            if (cell->m_visible && cell->m_window &&
                (cell->m_window == window || cell->m_window->isAncestorOf(window)))
                holder = cell.get();
        }
    }
    if (holder == nullptr) return false;
    // The lines the window spans, across the cells merged into its cell.
    const CGridCell* lastRight = holder;
    while (lastRight->m_right != nullptr) lastRight = lastRight->m_right;
    const CGridCell* lastBelow = holder;
    while (lastBelow->m_lower != nullptr) lastBelow = lastBelow->m_lower;
    const auto indexOf = [](const auto& lines, const auto* line) {
        return static_cast<int>(
            std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.get() == line; }) -
            lines.begin());
    };
    // Earlier lines: the first spanned line first. Later ones: move on until the span ends inside
    // the canvas, or its first line is first.
    const auto reveal = [](auto& lines, int& first, int from, int to, int room, bool scrollable) {
        // Without a bar the first line stays at 0, where UpdateScrollBars put it.
        if (!scrollable) return;
        if (from < first) first = from;
        // Example: rows of 30 px, a 70 px canvas, a span of rows 3..4 and first 0. The sums 150,
        // 120 and 90 all exceed 70, so first climbs to 3 and meets the span's first row.
        while (first < from) {
            std::int64_t end = 0;
            for (int i = first; i <= to; ++i) end += lines[i]->size;
            if (end <= room) break;
            ++first;
        }
    };
    reveal(m_rows, m_firstRow, indexOf(m_rows, holder->m_row), indexOf(m_rows, lastBelow->m_row),
           m_canvas->height(), m_verticalBar != nullptr);
    reveal(m_columns, m_firstColumn, indexOf(m_columns, holder->m_column),
           indexOf(m_columns, lastRight->m_column), m_canvas->width(), m_horizontalBar != nullptr);
    // setValue does not raise actionTriggered, so OnScrollAction does not run again; Relayout
    // below places the windows.
    if (m_verticalBar) m_verticalBar->setValue(m_firstRow);
    if (m_horizontalBar) m_horizontalBar->setValue(m_firstColumn);
    Relayout();
    return true;
}

bool CParamGrid::IsHeldByOtherCell(const QWidget* window, const CGridCell* except) const {
    for (const auto& row : m_rows) {
        for (const auto& cell : row->cells) {
            // Invisible merged cells share their corner's window, so only visible cells count as
            // holders.
            if (cell.get() != except && cell->m_visible && cell->m_window == window) return true;
        }
    }
    return false;
}

void CParamGrid::KeepExternal(QWidget* window) {
    if (window == nullptr) return;
    // Duplicates are skipped, so Destroy unparents each external window once.
    for (const QPointer<QWidget>& kept : m_externalWindows) {
        if (kept == window) return;
    }
    m_externalWindows.emplace_back(window);
}

void CParamGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill shows only where the canvas and bars leave gaps: the one-pixel frame and the corner
    // square between the bars.
    painter.fillRect(rect(), kWorkspaceColour);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CParamGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before Create succeeds, only the base handling of the resize runs.
    if (m_created) FitToWindow();
}
