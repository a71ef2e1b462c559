/*
 * Builds the about box from the dialog template IDD_ABOUTBOX.
 */
#include "AboutDlg.h"

#include "Resources.h"

CAboutDlg::CAboutDlg(QWidget *parent) : CDialog(IDD_ABOUTBOX, parent) {}
