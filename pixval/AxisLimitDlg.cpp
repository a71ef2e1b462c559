#include "AxisLimitDlg.h"

namespace {

UINT DialogId(LimitAxis axis)
{
    return axis == LimitAxis::X ? IDD_XLIMIT : IDD_YLIMIT;
}

UINT FieldId(LimitAxis axis)
{
    return axis == LimitAxis::X ? IDC_XLIMIT : IDC_YLIMIT;
}

DialogTemplate MakeTemplate(LimitAxis axis)
{
    const QString letter = axis == LimitAxis::X ? QStringLiteral("X") : QStringLiteral("Y");
    DialogTemplate d;
    d.caption = QStringLiteral("%1 Axis Limit").arg(letter);
    d.rect = QRect(0, 0, 185, 92);
    d.controls = {
        {ControlKind::Static, 0xFFFF, QStringLiteral("Enter the coordinate of the limit of the %1 Axis:").arg(letter),
         QRect(8, 6, 172, 18), WS_VISIBLE | SS_LEFT, {}},
        {ControlKind::Static, 0xFFFF, letter + QStringLiteral(":"), QRect(30, 34, 12, 8), WS_VISIBLE | SS_RIGHT, {}},
        {ControlKind::Edit, FieldId(axis), QString(), QRect(46, 32, 100, 12),
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {}},
        {ControlKind::DefPushButton, IDOK, QStringLiteral("OK"), QRect(36, 68, 50, 14), WS_VISIBLE | WS_TABSTOP, {}},
        {ControlKind::PushButton, IDCANCEL, QStringLiteral("Cancel"), QRect(100, 68, 50, 14), WS_VISIBLE | WS_TABSTOP,
         {}},
    };
    return d;
}

} // namespace

CAxisLimitDlg::CAxisLimitDlg(LimitAxis axis, QWidget *parent)
    : CDialog(Template(axis), DialogId(axis), parent), m_axis(axis)
{
}

const DialogTemplate &CAxisLimitDlg::Template(LimitAxis axis)
{
    static const DialogTemplate x = MakeTemplate(LimitAxis::X);
    static const DialogTemplate y = MakeTemplate(LimitAxis::Y);
    return axis == LimitAxis::X ? x : y;
}

void CAxisLimitDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, FieldId(m_axis), Limit());
}
