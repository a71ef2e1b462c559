/*
 * Lays out the X limit dialog in code and carries its one number between the edit field and
 * m_xLimit.
 */
#include "XLimitDlg.h"

// Template() is static, so it can be called here before the object is built.
CXLimitDlg::CXLimitDlg(QWidget *parent) : CDialog(Template(), IDD_XLIMIT, parent) {}

const DialogTemplate &CXLimitDlg::Template()
{
    // Built on the first call and shared by later dialogs, so the returned reference stays valid.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("X Axis Limit");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            {ControlKind::Static, 0xFFFF, QStringLiteral("Enter the coordinate of the limit of the X Axis:"), QRect(8, 6, 172, 18), WS_VISIBLE | SS_LEFT, {}},
            {ControlKind::Static, 0xFFFF, QStringLiteral("X:"), QRect(30, 34, 12, 8), WS_VISIBLE | SS_RIGHT, {}},
            {ControlKind::Edit, IDC_XLIMIT, QString(), QRect(46, 32, 100, 12),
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

void CXLimitDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    // The id must match the Edit control of the template.
    DDX_Text(pDX, IDC_XLIMIT, m_xLimit);
}
