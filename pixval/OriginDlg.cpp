/*
 * Lays out the two-field coordinate dialog and ties each field to a member.
 */
#include "OriginDlg.h"

COriginDlg::COriginDlg(QWidget *parent) : CDialog(Template(), IDD_ORIGIN, parent) {}

const DialogTemplate &COriginDlg::Template()
{
    // The template is built once, on first use, and returned by reference to the constructor and
    // other callers.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Origin X and Y");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            Label("Enter the coordinates for the origin of your plot:", QRect(8, 6, 172, 18)),
            Label("X:", QRect(30, 28, 12, 8), SS_RIGHT),
            Edit(IDC_ORIGIN_X, QRect(46, 26, 100, 12)),
            Label("Y:", QRect(30, 46, 12, 8), SS_RIGHT),
            Edit(IDC_ORIGIN_Y, QRect(46, 44, 100, 12)),
            Button(IDOK, "OK", QRect(36, 68, 50, 14), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(100, 68, 50, 14)),
        };
        return d;
    }();
    return dialog;
}

void COriginDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    // One call serves both directions: pDX decides whether the member fills the field or the
    // field's number goes into the member.
    DDX_Text(pDX, IDC_ORIGIN_X, m_originX);
    DDX_Text(pDX, IDC_ORIGIN_Y, m_originY);
}
