/*
 * Shows a table of text cells through Qt while keeping the current cell, the selection corners and
 * the scroll steps under its own control. Key presses and scroll-bar clicks become window messages
 * that Route hands to the host's windowProc, or straight to DefaultProc when there is none;
 * DefaultProc then moves the cell or the view. Mouse input skips the messages and changes the same
 * fields directly, as do the property calls. Changes to these fields reach Qt's selection model
 * later, through one queued FlushView. Whatever alters row or column counts, sizes or the wanted
 * scroll bars has to go through Relayout, so that the next property read sees the right viewport.
 */
#include "grid/GridWidget.h"

#include "grid/GridControl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

using namespace vbx;

namespace {

// Translates a Qt key to a virtual-key code, for instance Qt::Key_C to 'A' + 2 = 'C'. A result of
// 0 means the key has no counterpart here, and both key handlers then ignore the event.
unsigned VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<unsigned>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<unsigned>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

// Relies on left, up, right and down having consecutive virtual-key codes in that order.
bool IsArrow(unsigned vk) { return vk >= VK_LEFT && vk <= VK_DOWN; }

// Narrow scroll bars, so that columns sized to the width less 15 pixels fit beside the vertical
// one inside the frame.
class GridScrollBarStyle : public QProxyStyle {
public:
    // QWidget::setStyle does not take ownership, so the parent set here is what deletes the style.
    explicit GridScrollBarStyle(QObject *owner) { setParent(owner); }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return GRID_SCROLLBAR_PIXELS;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// The table starts with one row and one column, the least SetNum accepts, so there is a cell to be
// the current one.
GridWidget::GridWidget(QWidget *parent, const VbxHostCallbacks &host) : QTableWidget(1, 1, parent), m_host(host)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(GRID_DEFAULT_COL_PIXELS);
    verticalHeader()->setDefaultSectionSize(GRID_DEFAULT_ROW_PIXELS);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection, current cell and scrolling are this control's own; the view only shows them.
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    setTabKeyNavigation(false);
    // With per-item scrolling a scroll bar's value is a row or column number, not a pixel offset.
    // TopIndex, SetTopIndex and the "TopRow" and "LeftCol" properties depend on this.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(GRID_FRAME_PIXELS);
    setFocusPolicy(Qt::StrongFocus);
    auto *barStyle = new GridScrollBarStyle(this);
    verticalScrollBar()->setStyle(barStyle);
    horizontalScrollBar()->setStyle(barStyle);
    // Qt emits actionTriggered after moving the slider position but before changing the value,
    // which is what lets OnScrollAction take the step back.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
    Relayout();
    SyncCurrent();
    SyncSelection();
}

// Falls back to 96 both without a callback and for a result of 0 or less, so that PixelsToTwips
// cannot divide by zero.
int GridWidget::LogPixels(bool vertical) const
{
    const int dpi = m_host.logPixels ? m_host.logPixels(m_host.context, vertical ? 1 : 0) : 96;
    return dpi > 0 ? dpi : 96;
}

// An inch has 1440 twips, so 64 pixels at 96 dpi give 960.
int GridWidget::PixelsToTwips(int pixels, bool vertical) const
{
    return static_cast<int>(std::lround(pixels * 1440.0 / LogPixels(vertical)));
}

// Rounding to whole pixels means a written width can read back changed: at 96 dpi 1000 twips
// become 67 pixels, which read as 1005.
int GridWidget::TwipsToPixels(int twips, bool vertical) const
{
    return static_cast<int>(std::lround(twips * static_cast<double>(LogPixels(vertical)) / 1440.0));
}

int GridWidget::SectionPixels(bool vertical, int index) const
{
    return vertical ? rowHeight(index) : columnWidth(index);
}

int GridWidget::TopIndex(bool vertical) const
{
    return (vertical ? verticalScrollBar() : horizontalScrollBar())->value();
}

// The scroll bar limits the value to its range, so callers may pass an index before the first or
// past the last one.
void GridWidget::SetTopIndex(bool vertical, int index)
{
    (vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(index);
}

// Counts the rows or columns wholly shown from the first one on. With a viewport 110 pixels high
// and rows of 20, five rows use 100 and the sixth would need 120, so the result is 5.
int GridWidget::VisibleCount(bool vertical) const
{
    const int extent = vertical ? viewport()->height() : viewport()->width();
    int count = 0;
    int used = 0;
    for (int i = TopIndex(vertical); i < Count(vertical); ++i) {
        used += SectionPixels(vertical, i);
        if (used > extent)
            break;
        ++count;
    }
    // A first row taller than the viewport still counts as one. Otherwise a page step would be 0
    // and EnsureVisible would take the top row for hidden.
    return std::max(count, 1);
}

// Finds the first index that leaves `last` wholly shown at the far edge, by walking back while
// sections still fit. In a 110 pixel viewport with rows of 20, last = 9 gives 5. If `last` alone
// is too large, it is returned itself.
int GridWidget::FirstToShow(bool vertical, int last) const
{
    const int extent = vertical ? viewport()->height() : viewport()->width();
    int first = last;
    int used = SectionPixels(vertical, last);
    while (first > 0 && used + SectionPixels(vertical, first - 1) <= extent) {
        --first;
        used += SectionPixels(vertical, first);
    }
    return first;
}

// Scrolls no further than needed: a cell before the view becomes the first one shown, a cell
// beyond it the last one wholly shown. A cell already in view moves nothing.
void GridWidget::EnsureVisible(int row, int col)
{
    const int top = TopIndex(true);
    if (row < top)
        SetTopIndex(true, row);
    else if (row >= top + VisibleCount(true))
        SetTopIndex(true, FirstToShow(true, row));
    const int left = TopIndex(false);
    if (col < left)
        SetTopIndex(false, col);
    else if (col >= left + VisibleCount(false))
        SetTopIndex(false, FirstToShow(false, col));
}

// The scroll bars follow "ScrollBars" and whether the cells fit, decided here at once so that
// the viewport is known whenever a property is read.
void GridWidget::UpdateScrollBars()
{
    // The room is measured from the whole control less its frame. The viewport would not do, as
    // its size depends on the very bars being decided.
    const int frame = 2 * frameWidth();
    // Serves as the width of the vertical bar and the height of the horizontal one, which share
    // one style.
    const int extent = verticalScrollBar()->sizeHint().width();
    const int rowsLength = verticalHeader()->length();
    const int colsLength = horizontalHeader()->length();
    const int availWidth = width() - frame;
    const int availHeight = height() - frame;
    bool vertical = (m_scrollBars & 2) && rowsLength > availHeight;
    const bool horizontal = (m_scrollBars & 1) && colsLength > availWidth - (vertical ? extent : 0);
    // A horizontal bar takes height, which can make rows that fitted no longer fit. With 200 by
    // 200 pixels of room, both bars allowed, rows 195 long and columns 210, the horizontal bar
    // leaves 187, so the vertical one is needed too.
    if (horizontal && !vertical)
        vertical = (m_scrollBars & 2) && rowsLength > availHeight - extent;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The bars come first, because updateGeometries works out the scroll ranges from the viewport they
// leave.
void GridWidget::Relayout()
{
    UpdateScrollBars();
    updateGeometries();
}

void GridWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    Relayout();
}

// The stored corners may be in either order; this gives them sorted, as the "Sel" properties and
// the view need them.
GridWidget::Block GridWidget::Selection() const
{
    return {std::min(m_selStartRow, m_selEndRow), std::max(m_selStartRow, m_selEndRow),
            std::min(m_selStartCol, m_selEndCol), std::max(m_selStartCol, m_selEndCol)};
}

// The start corner acts as the anchor and may lie after the end corner. Callers that extend a
// selection pass the current cell as the start.
void GridWidget::SetBlock(int startRow, int endRow, int startCol, int endCol)
{
    m_selStartRow = startRow;
    m_selEndRow = endRow;
    m_selStartCol = startCol;
    m_selEndCol = endCol;
    SyncSelection();
}

// The view shows the current cell and the selection once control returns to the event loop:
// a host filling or reading the table moves the current cell for every cell.
void GridWidget::SyncCurrent()
{
    m_viewStale = true;
    // One queued call serves any number of changes made before the event loop runs. Qt drops it if
    // the control is destroyed first.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &GridWidget::FlushView, Qt::QueuedConnection);
    }
}

void GridWidget::SyncSelection() { SyncCurrent(); }

void GridWidget::FlushView()
{
    // Cleared before the work, so that a change made while the view is being updated can queue
    // another call.
    m_flushPosted = false;
    if (!m_viewStale)
        return;
    m_viewStale = false;
    // NoUpdate moves the current index without touching the selection, which the next call
    // replaces as a whole. Going to the selection model directly works despite NoSelection, which
    // only limits what user input selects.
    selectionModel()->setCurrentIndex(model()->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    const Block b = Selection();
    selectionModel()->select(QItemSelection(model()->index(b.startRow, b.startCol), model()->index(b.endRow, b.endCol)),
                             QItemSelectionModel::ClearAndSelect);
}

// Without `extend` the current cell moves and is the only one selected; with it the current cell
// stays and the selection's far corner moves to (row, col).
void GridWidget::MoveTo(int row, int col, bool extend)
{
    // Callers may overshoot: Up in row 0 passes -1 and stays in row 0.
    row = std::clamp(row, 0, rowCount() - 1);
    col = std::clamp(col, 0, columnCount() - 1);
    if (extend) {
        SetBlock(m_row, row, m_col, col);
    } else {
        m_row = row;
        m_col = col;
        SyncCurrent();
        SetBlock(row, row, col, col);
    }
    // When extending, this keeps the moving corner in view, not the current cell.
    EnsureVisible(row, col);
}

long GridWidget::OwnKeyDown(unsigned key)
{
    // The message carries only the key, so the Shift and Ctrl state is what the key handler stored
    // before routing it.
    const bool shift = m_modifiers & Qt::ShiftModifier;
    const bool ctrl = m_modifiers & Qt::ControlModifier;
    // The moving corner: with Shift the selection's corner away from the current cell.
    const Block b = Selection();
    int row = m_row;
    int col = m_col;
    if (shift) {
        // With the current row 5 and rows 2 to 5 selected, the moving corner is row 2, and
        // Shift+Up makes the block 1 to 5. With rows 5 to 8 selected it is row 8.
        row = b.startRow == m_row ? b.endRow : b.startRow;
        col = b.startCol == m_col ? b.endCol : b.startCol;
    }
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The page is counted before scrolling, and view and cell move by the same step, so the
        // cell keeps its place on the screen. With a page of 5, top row 10 and row 12 become 15
        // and 17. Near either end the two are limited separately.
        const int page = VisibleCount(true);
        const int step = key == VK_NEXT ? page : -page;
        SetTopIndex(true, TopIndex(true) + step);
        row += step;
        break;
    }
    case VK_HOME:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case VK_END:
        col = columnCount() - 1;
        if (ctrl)
            row = rowCount() - 1;
        break;
    // Other keys return before MoveTo, which would otherwise collapse the selection to the current
    // cell.
    default:
        return 0;
    }
    MoveTo(row, col, shift);
    return 0;
}

// Moves only the view; the current cell and the selection stay, even when they scroll out of
// sight. Steps past either end stop at the scroll bar's limits.
long GridWidget::OwnScroll(bool vertical, unsigned code, int position)
{
    const int top = TopIndex(vertical);
    switch (code) {
    case SB_LINEUP:
        SetTopIndex(vertical, top - 1);
        break;
    case SB_LINEDOWN:
        SetTopIndex(vertical, top + 1);
        break;
    case SB_PAGEUP:
        SetTopIndex(vertical, top - VisibleCount(vertical));
        break;
    case SB_PAGEDOWN:
        SetTopIndex(vertical, top + VisibleCount(vertical));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetTopIndex(vertical, position);
        break;
    case SB_TOP:
        SetTopIndex(vertical, 0);
        break;
    case SB_BOTTOM:
        // The bar limits this to its maximum, so the view stops with the last page shown.
        SetTopIndex(vertical, Count(vertical) - 1);
        break;
    default:
        break;
    }
    return 0;
}

long GridWidget::DefaultProc(unsigned message, std::uintptr_t wParam, std::intptr_t)
{
    switch (message) {
    case VBX_WM_GETDLGCODE:
        return DLGC_WANTCHARS;
    case VBX_WM_KEYDOWN:
        return OwnKeyDown(static_cast<unsigned>(wParam));
    case VBX_WM_KEYUP:
        return 0;
    case VBX_WM_VSCROLL:
    case VBX_WM_HSCROLL:
        // The low word of wParam is the scroll code, the high word the thumb position, which only
        // the two thumb codes use.
        return OwnScroll(message == VBX_WM_VSCROLL, static_cast<unsigned>(wParam & 0xFFFF),
                         static_cast<int>((wParam >> 16) & 0xFFFF));
    default:
        return 0;
    }
}

// Gives the host the first say on a message. The host can pass it back through the DefaultProc
// entry of the function table; if it does not, the control's own handling is skipped.
long GridWidget::Route(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (m_host.windowProc)
        return m_host.windowProc(m_host.context, message, wParam, lParam);
    return DefaultProc(message, wParam, lParam);
}

// Scroll-bar arrows and track clicks become line and page messages; Qt's own step is undone
// first, so that only the message's handling moves the view.
void GridWidget::OnScrollAction(bool vertical, int action)
{
    unsigned code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    // Other actions, such as dragging the thumb, are left to Qt and send no message.
    default:
        return;
    }
    // Drops a step that arrives while the message for an earlier one is still being handled, so
    // the two cannot nest.
    if (m_inScrollAction)
        return;
    m_inScrollAction = true;
    QScrollBar *bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // The value still holds the old position here. Once the message has been handled, Qt applies
    // the slider position, which by then equals the value, so no second step follows.
    bar->setSliderPosition(bar->value());
    Route(vertical ? VBX_WM_VSCROLL : VBX_WM_HSCROLL, code, 0);
    m_inScrollAction = false;
}

void GridWidget::keyPressEvent(QKeyEvent *event)
{
    const unsigned vk = VirtualKey(event->key());
    if (vk == 0) {
        event->ignore();
        return;
    }
    // Has to precede the Route calls, since OwnKeyDown reads it.
    m_modifiers = event->modifiers();
    // Asked anew for each key press with the key in wParam, so a windowProc can answer differently
    // from key to key.
    const long code = Route(VBX_WM_GETDLGCODE, vk, 0);
    // Keys the control does not ask for are the dialog's (focus moves, default button, Cancel).
    if ((IsArrow(vk) && !(code & DLGC_WANTARROWS)) ||
        ((vk == VK_RETURN || vk == VK_ESCAPE) && !(code & DLGC_WANTALLKEYS))) {
        event->ignore();
        return;
    }
    // The low bits hold a repeat count of 1; KEY_REPEAT_FLAG marks a press that comes from holding
    // the key down.
    Route(VBX_WM_KEYDOWN, vk, 1 | (event->isAutoRepeat() ? KEY_REPEAT_FLAG : 0));
    event->accept();
}

void GridWidget::keyReleaseEvent(QKeyEvent *event)
{
    const unsigned vk = VirtualKey(event->key());
    // Qt also sends releases while a key is held. Skipping them gives the host a run of key-down
    // messages and one key-up at the end.
    if (vk == 0 || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    m_modifiers = event->modifiers();
    Route(VBX_WM_KEYUP, vk, 1);
    event->accept();
}

// The base class is not called, so Qt's own handling of the press does not compete with the fields
// kept here.
void GridWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex cell = indexAt(event->position().toPoint());
    // A click beyond the cells still takes the focus, but changes no cell and starts no drag.
    if (!cell.isValid())
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift keeps the current cell as the anchor and moves only the far corner.
        SetBlock(m_row, cell.row(), m_col, cell.column());
    } else {
        m_row = cell.row();
        m_col = cell.column();
        SyncCurrent();
        SetBlock(m_row, m_row, m_col, m_col);
    }
    m_dragging = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The button test also covers a release that did not reach this control, after which
    // m_dragging would still be set.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragging past an edge scrolls one line a move and takes the cell at that edge.
    QPoint at = event->position().toPoint();
    // The last pixel line at the right and bottom counts as outside: in a viewport 200 high,
    // bottom() is 198 here and y = 199 already scrolls.
    const QRect inside = viewport()->rect().adjusted(0, 0, -1, -1);
    if (at.y() > inside.bottom())
        SetTopIndex(true, TopIndex(true) + 1);
    else if (at.y() < 0)
        SetTopIndex(true, TopIndex(true) - 1);
    if (at.x() > inside.right())
        SetTopIndex(false, TopIndex(false) + 1);
    else if (at.x() < 0)
        SetTopIndex(false, TopIndex(false) - 1);
    at.setX(std::clamp(at.x(), 0, inside.right()));
    at.setY(std::clamp(at.y(), 0, inside.bottom()));
    // Below the last row or right of the last column: that row or column.
    const int row = rowAt(at.y());
    // rowAt and columnAt give -1 where there is no cell. They are asked after the scrolling, so
    // they find the cell now at the edge.
    const int col = columnAt(at.x());
    SetBlock(m_row, row < 0 ? rowCount() - 1 : row, m_col, col < 0 ? columnCount() - 1 : col);
}

void GridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid())
        return;
    // The clicked cell becomes current before the event fires, so a handler that reads "Row",
    // "Col" or "Text" gets that cell.
    m_row = cell.row();
    m_col = cell.column();
    SyncCurrent();
    SetBlock(m_row, m_row, m_col, m_col);
    if (m_host.fireEvent)
        m_host.fireEvent(m_host.context, "DBLCLICK");
}

// Expects the name in lower case. The index counts only for "colwidth" and "rowheight", and on an
// error *value is left as it was.
int GridWidget::GetNum(const QByteArray &name, std::int32_t index, std::int32_t *value)
{
    const Block b = Selection();
    if (name == "rows")
        *value = rowCount();
    else if (name == "cols")
        *value = columnCount();
    else if (name == "row")
        *value = m_row;
    else if (name == "col")
        *value = m_col;
    else if (name == "width")
        *value = width();
    else if (name == "height")
        *value = height();
    else if (name == "fixedrows" || name == "fixedcols")
        *value = 0;
    else if (name == "toprow")
        *value = TopIndex(true);
    else if (name == "leftcol")
        *value = TopIndex(false);
    else if (name == "scrollbars")
        *value = m_scrollBars;
    else if (name == "selstartrow")
        *value = b.startRow;
    else if (name == "selendrow")
        *value = b.endRow;
    else if (name == "selstartcol")
        *value = b.startCol;
    else if (name == "selendcol")
        *value = b.endCol;
    else if (name == "colwidth") {
        if (index < 0 || index >= columnCount())
            return VBX_ERR_RANGE;
        *value = PixelsToTwips(columnWidth(index), false);
    } else if (name == "rowheight") {
        if (index < 0 || index >= rowCount())
            return VBX_ERR_RANGE;
        *value = PixelsToTwips(rowHeight(index), true);
    } else
        return VBX_ERR_NO_PROPERTY;
    return VBX_OK;
}

// Each branch checks its value before changing anything, which is how a refused value leaves the
// old one in place.
int GridWidget::SetNum(const QByteArray &name, std::int32_t index, std::int32_t value)
{
    const auto inRows = [&] { return value >= 0 && value < rowCount(); };
    const auto inCols = [&] { return value >= 0 && value < columnCount(); };
    if (name == "rows" || name == "cols") {
        const bool rows = name == "rows";
        if (value < 1 || value > (rows ? GRID_MAX_ROWS : GRID_MAX_COLS))
            return VBX_ERR_RANGE;
        if (rows) {
            setRowCount(value);
        } else if (!m_anyCellMade && rowCount() > 1) {
            // Qt's table moves every row's cells to add a column; with no cells yet, the rows
            // can go and come back instead.
            const int keep = rowCount();
            // Removing rows deletes the items in them, which is why this way is closed once SetStr
            // has made a cell.
            setRowCount(0);
            setColumnCount(value);
            setRowCount(keep);
        } else {
            setColumnCount(value);
        }
        // After shrinking, the current cell and both corners are pulled back inside: going from 10
        // rows to 4 turns row 7 into row 3. Otherwise "Text" would address a cell outside the
        // table.
        const int lastRow = rowCount() - 1;
        const int lastCol = columnCount() - 1;
        m_row = std::min(m_row, lastRow);
        m_col = std::min(m_col, lastCol);
        m_selStartRow = std::min(m_selStartRow, lastRow);
        m_selEndRow = std::min(m_selEndRow, lastRow);
        m_selStartCol = std::min(m_selStartCol, lastCol);
        m_selEndCol = std::min(m_selEndCol, lastCol);
        Relayout();
        SyncCurrent();
        SyncSelection();
    } else if (name == "row" || name == "col") {
        if (!(name == "row" ? inRows() : inCols()))
            return VBX_ERR_RANGE;
        (name == "row" ? m_row : m_col) = value;
        // Unlike MoveTo, this neither changes the selection nor scrolls the cell into view.
        SyncCurrent();
    } else if (name == "toprow" || name == "leftcol") {
        if (!(name == "toprow" ? inRows() : inCols()))
            return VBX_ERR_RANGE;
        SetTopIndex(name == "toprow", value);
    } else if (name == "selstartrow" || name == "selendrow") {
        // Corners are written one at a time and may cross for a while. With rows 1 to 2 selected,
        // writing start 8 reads as 2 to 8, and writing end 12 then gives 8 to 12.
        if (!inRows())
            return VBX_ERR_RANGE;
        (name == "selstartrow" ? m_selStartRow : m_selEndRow) = value;
        SyncSelection();
    } else if (name == "selstartcol" || name == "selendcol") {
        if (!inCols())
            return VBX_ERR_RANGE;
        (name == "selstartcol" ? m_selStartCol : m_selEndCol) = value;
        SyncSelection();
    } else if (name == "scrollbars") {
        if (value < 0 || value > 3)
            return VBX_ERR_RANGE;
        m_scrollBars = value;
        Relayout();
    } else if (name == "colwidth") {
        if (index < 0 || index >= columnCount() || value < 0 || value > GRID_MAX_SIZE_TWIPS)
            return VBX_ERR_RANGE;
        setColumnWidth(index, TwipsToPixels(value, false));
        // A new width can change whether the columns fit, and with that both scroll bars.
        Relayout();
    } else if (name == "width" || name == "height" || name == "rowheight" || name == "fixedrows" ||
               name == "fixedcols") {
        // These names exist but cannot be written, so they get a different error from unknown
        // ones.
        return VBX_ERR_READ_ONLY;
    } else {
        return VBX_ERR_NO_PROPERTY;
    }
    return VBX_OK;
}

int GridWidget::GetStr(const QByteArray &name, const char **value)
{
    if (name != "text")
        return VBX_ERR_NO_PROPERTY;
    const QTableWidgetItem *cell = item(m_row, m_col);
    // The returned pointer refers to m_text, so it lasts only until the next "Text" read or the
    // end of the control. A caller that needs the text longer has to copy it.
    m_text = cell ? cell->text().toUtf8() : QByteArray();
    *value = m_text.constData();
    return VBX_OK;
}

int GridWidget::SetStr(const QByteArray &name, const char *value)
{
    if (name != "text")
        return VBX_ERR_NO_PROPERTY;
    const QString text = QString::fromUtf8(value ? value : "");
    QTableWidgetItem *cell = item(m_row, m_col);
    // An existing item is kept even when its text becomes empty. A cell without an item gets one
    // only for non-empty text, so clearing untouched cells allocates nothing.
    if (cell) {
        cell->setText(text);
    } else if (!text.isEmpty()) {
        cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table takes ownership of the item and deletes it with the cell.
        setItem(m_row, m_col, cell);
        m_anyCellMade = true;
    }
    return VBX_OK;
}
