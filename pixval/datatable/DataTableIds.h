#pragma once

// Dialogs, controls and strings of the data table.

#include "framework/Afx.h"

inline constexpr UINT IDD_EDIT_DATA = 106;
inline constexpr UINT IDD_CHANGE_DATA = 108;

inline constexpr UINT IDC_DATA = 114; // the grid control
inline constexpr UINT IDC_EDIT_VALUE = 118;
inline constexpr UINT IDC_DELETE_ROW = 119;
inline constexpr UINT IDC_OLD_VALUE = 120;
inline constexpr UINT IDC_NEW_VALUE = 121;
inline constexpr UINT IDC_CLEAR_ALL = 122;
inline constexpr UINT IDC_COPY = 123;

// The data table's entry of the program's string table.
inline constexpr UINT IDS_CONFIRM_CLEAR_ALL = 6;
