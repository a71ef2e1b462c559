/*
 * Turns window messages for the grid into changes of its properties, such as TopRow, Row and the
 * selection. A key press arrives in WindowProc, and a plain arrow at the edge of the view sends a
 * scroll message back through the same WindowProc before the current cell moves. The visibility
 * test adds up row or column sizes in twips and compares them, in pixels, with the control's
 * extent. m_bShift, kept by the two key handlers, switches these moves off while Shift is down.
 * What is not handled here goes on to DefWindowProc.
 */
#include "datatable/DataGrid.h"

#include "vbx/Vbx.h"

#include <QAbstractScrollArea>

#include <cmath>

using namespace vbx;

long CDataGrid::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case VBX_WM_GETDLGCODE:
        return OnGetDlgCode();
    case VBX_WM_VSCROLL:
        // The low 16 bits hold the scroll code; the whole wParam goes along too, so that the
        // default handler gets the message complete.
        OnVScroll(static_cast<unsigned>(wParam & 0xFFFF), wParam, lParam);
        return 0;
    case VBX_WM_HSCROLL:
        OnHScroll(static_cast<unsigned>(wParam & 0xFFFF), wParam, lParam);
        return 0;
    case VBX_WM_KEYDOWN:
        OnKeyDown(static_cast<unsigned>(wParam), wParam, lParam);
        return 0;
    case VBX_WM_KEYUP:
        OnKeyUp(static_cast<unsigned>(wParam), wParam, lParam);
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

// The flag is added to the grid's own answer, so the other codes in it stay.
long CDataGrid::OnGetDlgCode() { return DefWindowProc(VBX_WM_GETDLGCODE, 0, 0) | DLGC_WANTARROWS; }

void CDataGrid::LineScroll(bool vertical, unsigned code, std::uintptr_t wParam, std::intptr_t lParam)
{
    const char *top = vertical ? "TopRow" : "LeftCol";
    if (code == SB_LINEUP) {
        const std::int32_t first = GetNumProperty(top);
        if (first > 0)
            SetNumProperty(top, first - 1);
    } else if (code == SB_LINEDOWN) {
        // The first line shown can go as far as the last one: with 40 rows, 38 becomes 39 and 39
        // stays.
        const std::int32_t first = GetNumProperty(top);
        if (first + 1 < GetNumProperty(vertical ? "Rows" : "Cols"))
            SetNumProperty(top, first + 1);
    } else {
        // Page, thumb and other codes stay with the grid, both parameters unchanged.
        DefWindowProc(vertical ? VBX_WM_VSCROLL : VBX_WM_HSCROLL, wParam, lParam);
    }
}

void CDataGrid::OnVScroll(unsigned code, std::uintptr_t wParam, std::intptr_t lParam)
{
    LineScroll(true, code, wParam, lParam);
}

void CDataGrid::OnHScroll(unsigned code, std::uintptr_t wParam, std::intptr_t lParam)
{
    LineScroll(false, code, wParam, lParam);
}

// Reads Row and Col as they stand, so a caller has to move the current cell first.
void CDataGrid::SelectCurrentCell()
{
    const std::int32_t row = GetNumProperty("Row");
    SetNumProperty("SelEndRow", row);
    SetNumProperty("SelStartRow", row);
    const std::int32_t col = GetNumProperty("Col");
    SetNumProperty("SelEndCol", col);
    SetNumProperty("SelStartCol", col);
}

// One line scroll through this window's own scroll handling, then one step of the current cell.
void CDataGrid::EdgeMove(bool vertical, int step)
{
    // Sent as a message instead of calling LineScroll, so that the scroll passes through
    // WindowProc, where a derived class can see it.
    SendMessage(vertical ? VBX_WM_VSCROLL : VBX_WM_HSCROLL, step > 0 ? SB_LINEDOWN : SB_LINEUP);
    const char *current = vertical ? "Row" : "Col";
    const std::int32_t at = GetNumProperty(current);
    // At either end of the table the cell stays put, and the call below still reduces the
    // selection to it.
    if (step > 0 ? at + 1 < GetNumProperty(vertical ? "Rows" : "Cols") : at > 0)
        SetNumProperty(current, at + step);
    SelectCurrentCell();
}

void CDataGrid::PageMove(unsigned code)
{
    // Taken before the scroll: Row 2 under TopRow 0 gives 2, and if the page brings TopRow to 12,
    // Row becomes 14.
    const std::int32_t offset = GetNumProperty("Row") - GetNumProperty("TopRow");
    SendMessage(VBX_WM_VSCROLL, code);
    const std::int32_t row = GetNumProperty("TopRow") + offset;
    if (row >= 0 && row < GetNumProperty("Rows"))
        SetNumProperty("Row", row);
    SelectCurrentCell();
}

void CDataGrid::OnKeyDown(unsigned key, std::uintptr_t wParam, std::intptr_t lParam)
{
    const bool plain = m_bShift == 0;
    switch (key) {
    case VK_SHIFT:
        m_bShift = 1;
        break;
    case VK_DOWN:
        // The return skips DefWindowProc below; otherwise the grid would handle the same key as
        // well.
        if (plain && IsNextRowHidden(GetNumProperty("Row")))
            return EdgeMove(true, 1);
        break;
    case VK_UP:
        if (plain && GetNumProperty("Row") == GetNumProperty("TopRow"))
            return EdgeMove(true, -1);
        break;
    case VK_RIGHT:
        if (plain && IsNextColHidden(GetNumProperty("Col")))
            return EdgeMove(false, 1);
        break;
    case VK_LEFT:
        if (plain && GetNumProperty("Col") == GetNumProperty("LeftCol"))
            return EdgeMove(false, -1);
        break;
    case VK_PRIOR:
        if (plain)
            return PageMove(SB_PAGEUP);
        break;
    case VK_NEXT:
        if (plain)
            return PageMove(SB_PAGEDOWN);
        break;
    default:
        break;
    }
    DefWindowProc(VBX_WM_KEYDOWN, wParam, lParam);
}

void CDataGrid::OnKeyUp(unsigned key, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (key == VK_SHIFT)
        m_bShift = 0;
    DefWindowProc(VBX_WM_KEYUP, wParam, lParam);
}

bool CDataGrid::IsNextRowHidden(std::int32_t row) { return IsNextHidden(true, row); }

bool CDataGrid::IsNextColHidden(std::int32_t col) { return IsNextHidden(false, col); }

// The fixed rows and the rows from the top one through row + 1, converted from twips at the
// grid's resolution, plus what the grid draws besides the cells, reach its height.
bool CDataGrid::IsNextHidden(bool vertical, std::int32_t index)
{
    const std::int32_t extent = GetNumProperty(vertical ? "Height" : "Width");
    // 1440 twips make an inch, so at 96 pixels per inch 300 twips are 20 pixels.
    const int dpi = VBXLogPixels(vertical);
    const char *size = vertical ? "RowHeight" : "ColWidth";
    const std::int32_t fixed = GetNumProperty(vertical ? "FixedRows" : "FixedCols");
    const std::int32_t count = GetNumProperty(vertical ? "Rows" : "Cols");
    std::int32_t twips = 0;
    for (std::int32_t i = 0; i < fixed; ++i)
        twips += GetNumProperty(size, i);
    std::int32_t j = GetNumProperty(vertical ? "TopRow" : "LeftCol");
    for (; j <= index + 1; ++j) {
        // An index past the last row adds nothing, so for the last row the answer tells whether
        // that row itself fits.
        if (j < count)
            twips += GetNumProperty(size, j);
    }
    // Twips are whole numbers of the grid's pixels: rounding gives those pixels back exactly.
    const auto pixels = static_cast<std::int32_t>(std::lround(twips * static_cast<double>(dpi) / 1440.0));
    // With an extent of 207 and a viewport of 200 the allowance is 6: 200 pixels of rows give 206
    // and fit, 201 give 207 and count as hidden.
    return pixels + Allowance(vertical, extent) >= extent;
}

// The allowance is what the grid shows of its extent besides the cells (frame, scroll bar), less
// one pixel: a row that just fits counts as visible. The grid's viewport tells it as drawn.
int CDataGrid::Allowance(bool vertical, int extent)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(GetSafeHwnd());
    if (!area)
        return 0;
    const QWidget *viewport = area->viewport();
    return extent - (vertical ? viewport->height() : viewport->width()) - 1;
}
