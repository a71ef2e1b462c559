/*
 * Builds the About box from the template registered under IDD_ABOUTBOX.
 */
#include "AboutDlg.h"

#include "InstallResources.h"

CAboutDlg::CAboutDlg(QWidget *parent) : CDialog(IDD_ABOUTBOX, parent) {}
