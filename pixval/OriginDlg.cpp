/*
 * Lays out the origin dialog in code and carries its two numbers between the edit fields and the
 * members. The constructor hands the template to CDialog, and DoDataExchange ties each member to
 * its control.
 */
#include "OriginDlg.h"

COriginDlg::COriginDlg(QWidget *parent) : CDialog(Template(), IDD_ORIGIN, parent) {}

const DialogTemplate &COriginDlg::Template()
{
    // The lambda runs once, on the first call. Later dialogs get a reference to the same template,
    // which lives until the program ends.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Origin X and Y");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            {ControlKind::Static, 0xFFFF, QStringLiteral("Enter the coordinates for the origin of your plot:"),
             QRect(8, 6, 172, 18), WS_VISIBLE | SS_LEFT, {}},
            {ControlKind::Static, 0xFFFF, QStringLiteral("X:"), QRect(30, 28, 12, 8), WS_VISIBLE | SS_RIGHT, {}},
            {ControlKind::Edit, IDC_ORIGIN_X, QString(), QRect(46, 26, 100, 12),
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {}},
            {ControlKind::Static, 0xFFFF, QStringLiteral("Y:"), QRect(30, 46, 12, 8), WS_VISIBLE | SS_RIGHT, {}},
            {ControlKind::Edit, IDC_ORIGIN_Y, QString(), QRect(46, 44, 100, 12),
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {}},
            {ControlKind::DefPushButton, IDOK, QStringLiteral("OK"), QRect(36, 68, 50, 14), WS_VISIBLE | WS_TABSTOP,
             {}},
            {ControlKind::PushButton, IDCANCEL, QStringLiteral("Cancel"), QRect(100, 68, 50, 14),
             WS_VISIBLE | WS_TABSTOP, {}},
        };
        return d;
    }();
    return dialog;
}

void COriginDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    // These lines serve both directions: pDX decides whether the members fill the fields or the
    // fields are read into the members.
    DDX_Text(pDX, IDC_ORIGIN_X, m_originX);
    DDX_Text(pDX, IDC_ORIGIN_Y, m_originY);
}
