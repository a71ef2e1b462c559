#pragma once
// The installer's resource tables: strings, the form and About templates, menu and accelerator
// table 2, icon 2.
#include "framework/Afx.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_INSTALL_FORM = 101;
inline constexpr UINT IDC_SOURCE_PATH = 101;
inline constexpr UINT IDC_DEST_PATH = 102;
inline constexpr UINT IDC_STATUS = 103;
inline constexpr UINT IDC_OK = 104;
inline constexpr UINT IDC_CANCEL = 105;

// Registers everything; needs the QApplication (the icon is drawn).
void RegisterInstallResources();
