/*
 * Lays out the Y limit dialog in code and ties its single edit field to m_yLimit.
 */
#include "YLimitDlg.h"

CYLimitDlg::CYLimitDlg(QWidget *parent) : CDialog(Template(), IDD_YLIMIT, parent) {}

const DialogTemplate &CYLimitDlg::Template()
{
    // Runs once, on the first call; each later dialog gets a reference to the same template.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Y Axis Limit");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            {ControlKind::Static, 0xFFFF, QStringLiteral("Enter the coordinate of the limit of the Y Axis:"), QRect(8, 6, 172, 18), WS_VISIBLE | SS_LEFT, {}},
            {ControlKind::Static, 0xFFFF, QStringLiteral("Y:"), QRect(30, 34, 12, 8), WS_VISIBLE | SS_RIGHT, {}},
            {ControlKind::Edit, IDC_YLIMIT, QString(), QRect(46, 32, 100, 12),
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

// One function serves both directions, filling the field and reading it back, with pDX telling
// which. A new field needs a line here and a control in the template.
void CYLimitDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_YLIMIT, m_yLimit);
}
