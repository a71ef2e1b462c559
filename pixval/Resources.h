#pragma once
// The digitizer's resource ids: its own commands, dialogs and strings. The framework's ids
// (ID_FILE_NEW, IDR_MAINFRAME, AFX_IDS_...) come from framework/Afx.h.

#include "framework/Afx.h"

// Commands of the Edit menu.
inline constexpr UINT ID_EDIT_AXIS_SETTINGS = 32768;
inline constexpr UINT ID_EDIT_DATA = 32769;
inline constexpr UINT ID_EDIT_REMOVE_LAST_POINT = 32770;
inline constexpr UINT ID_EDIT_DELETE_POINT = 32771;
inline constexpr UINT ID_EDIT_COPY_ALL_DATA = 32772;
inline constexpr UINT ID_EDIT_REFERENCE_POINTS = 32773;
inline constexpr UINT ID_EDIT_FIND_POINTS = 32774;

// Commands of the View menu after the toolbar and status bar.
inline constexpr UINT ID_VIEW_ZOOM_IN = 32784;
inline constexpr UINT ID_VIEW_ZOOM_OUT = 32785;
inline constexpr UINT ID_VIEW_ACTUAL_SIZE = 32786;
inline constexpr UINT ID_VIEW_FIT_WINDOW = 32787;
inline constexpr UINT ID_VIEW_AXIS_GRID = 32788;
inline constexpr UINT ID_VIEW_MAGNIFIER = 32789;
inline constexpr UINT ID_VIEW_SNAP_TO_MARKER = 32790;

// The status-bar panes that follow the pointer over the picture and the view's zoom.
inline constexpr UINT ID_INDICATOR_POINTER = 32800;
inline constexpr UINT ID_INDICATOR_ZOOM = 32801;

// Dialog templates.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_PROMPT = 101;
inline constexpr UINT IDD_FIND_POINTS = 112;

// The program's own strings (string 2 is IDR_MAINFRAME, the template's string; string 6 is the
// data table's IDS_CONFIRM_CLEAR_ALL).
inline constexpr UINT IDS_PROMPT_ORIGIN = 3;
inline constexpr UINT IDS_PROMPT_XAXIS = 4;
inline constexpr UINT IDS_PROMPT_YAXIS = 5;
inline constexpr UINT IDS_PCX_UNSUPPORTED = 7;
// Save As's second file type.
inline constexpr UINT IDS_CSV_FILTER = 20;
// Find Points.
inline constexpr UINT IDS_FIND_POINTS_PICK = 40;
inline constexpr UINT IDS_FIND_POINTS_TOO_MANY = 41;
inline constexpr UINT IDS_FIND_POINTS_UNREADABLE = 42;
inline constexpr UINT IDS_FIND_POINTS_BAD_FIELD = 43;
// The status bar while the next right click adds a reference point.
inline constexpr UINT IDS_REFERENCE_POINT_ARMED = 50;
inline constexpr UINT IDS_PICTURE_MEMORY = 60;
inline constexpr UINT IDS_PDF_TOO_LARGE = 61;

// Registers the string table, menu, accelerators, toolbar bitmap, icon and About dialog.
void RegisterPixvalResources();
