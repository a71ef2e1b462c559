#pragma once

// The grid control of the module "grid.vbx" (class "Grid"), over a QTableWidget. Cells are not
// edited in place; a double click raises "DBLCLICK". Reached only through the VbxAbi.h tables:
//
//   "Rows", "Cols"                     read, write; 1 .. GRID_MAX_ROWS / GRID_MAX_COLS
//   "Row", "Col"                       read, write; the current cell, 0 .. Rows-1 / Cols-1
//   "Text" (string)                    read, write; the current cell's text, "" when empty
//   "Width", "Height"                  read; the control's size in pixels
//   "ColWidth"(col)                    read, write; twips, 0 .. GRID_MAX_SIZE_TWIPS
//   "RowHeight"(row)                   read; twips
//   "FixedRows", "FixedCols"           read; always 0
//   "TopRow", "LeftCol"                read, write; first row / column shown, 0 .. Rows-1 /
//                                      Cols-1 (the view stops where the last row or column is
//                                      wholly shown, so reading back can give less)
//   "ScrollBars"                       read, write; 0 none, 1 horizontal, 2 vertical, 3 both
//                                      (a bar is shown while the cells do not fit)
//   "SelStartRow", "SelEndRow",        read, write; the selected block, inclusive; reading
//   "SelStartCol", "SelEndCol"         gives start <= end whatever order they were written in
//
// Names are looked up without regard to case. A refused value keeps the old one (VBX_ERR_RANGE).
// Its own dialog code is DLGC_WANTCHARS: without a wrapper that adds DLGC_WANTARROWS the arrow
// keys are the dialog's. Its own keys: arrows move the current cell one cell (with Shift they
// extend the selection from its anchor), Page Up / Page Down by a page, Home / End to the first /
// last column (with Ctrl the first / last row); every move without Shift leaves only the current
// cell selected. Its scroll-bar arrows and track clicks arrive as VBX_WM_VSCROLL / VBX_WM_HSCROLL
// line and page steps; dragging the thumb is handled inside.

inline constexpr const char *GRID_FILE_NAME = "grid.vbx";
inline constexpr const char *GRID_CLASS_NAME = "Grid";
inline constexpr int GRID_MAX_ROWS = 1 << 20;
inline constexpr int GRID_MAX_COLS = 1 << 12;
inline constexpr int GRID_MAX_SIZE_TWIPS = 1440 * 100;
// Default row height in pixels and the frame around the cells.
inline constexpr int GRID_DEFAULT_ROW_PIXELS = 20;
inline constexpr int GRID_DEFAULT_COL_PIXELS = 64;
inline constexpr int GRID_FRAME_PIXELS = 1;
inline constexpr int GRID_SCROLLBAR_PIXELS = 13;
