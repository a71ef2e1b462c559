#pragma once

// The Edit Data dialog's wrapper of the grid control: the arrow keys reach the grid inside the
// dialog; at the edge of the visible area an arrow scrolls exactly one row or column and moves
// with it; the page keys keep the current row's place on the screen; each of its own moves
// leaves only the current cell selected. Moves with Shift held are the grid's own.

#include "vbx/VBControl.h"

#include <cstdint>

class CDataGrid : public CVBControl {
public:
    CDataGrid() = default;

    // True when the row after `row` (column after `col`) would not be wholly visible with the
    // grid scrolled as it is.
    virtual bool IsNextRowHidden(std::int32_t row);
    virtual bool IsNextColHidden(std::int32_t col);

    long WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // 1 while Shift is held down, as this window saw it.
    short m_bShift = 0;

protected:
    long OnGetDlgCode();
    void OnVScroll(unsigned code, std::uintptr_t wParam, std::intptr_t lParam);
    void OnHScroll(unsigned code, std::uintptr_t wParam, std::intptr_t lParam);
    void OnKeyDown(unsigned key, std::uintptr_t wParam, std::intptr_t lParam);
    void OnKeyUp(unsigned key, std::uintptr_t wParam, std::intptr_t lParam);
    void SelectCurrentCell();

private:
    bool IsNextHidden(bool vertical, std::int32_t index);
    // What the grid really shows around its cells, in pixels: frame and scroll bar.
    int Allowance(bool vertical, int extent);
    void LineScroll(bool vertical, unsigned code, std::uintptr_t wParam, std::intptr_t lParam);
    void EdgeMove(bool vertical, int step);
    void PageMove(unsigned code);
};
