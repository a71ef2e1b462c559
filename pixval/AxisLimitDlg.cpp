/*
 * Builds both axis limit dialogs from one description, in which the axis picks the letter, the
 * dialog id and the field id. The constructor hands the matching template to CDialog, and the data
 * exchange moves the field's number to or from the value that the derived class returns from
 * Limit().
 */
#include "AxisLimitDlg.h"

namespace {

UINT DialogId(LimitAxis axis) { return axis == LimitAxis::X ? IDD_XLIMIT : IDD_YLIMIT; }

UINT FieldId(LimitAxis axis) { return axis == LimitAxis::X ? IDC_XLIMIT : IDC_YLIMIT; }

DialogTemplate MakeTemplate(LimitAxis axis)
{
    const QString letter = axis == LimitAxis::X ? QStringLiteral("X") : QStringLiteral("Y");
    DialogTemplate d;
    d.caption = QStringLiteral("%1 Axis Limit").arg(letter);
    d.rect = QRect(0, 0, 185, 92);
    d.controls = {
        Label(QStringLiteral("Enter the coordinate of the limit of the %1 Axis:").arg(letter), QRect(8, 6, 172, 18)),
        Label(letter + QStringLiteral(":"), QRect(30, 34, 12, 8), SS_RIGHT),
        Edit(FieldId(axis), QRect(46, 32, 100, 12)),
        Button(IDOK, "OK", QRect(36, 68, 50, 14), ControlKind::DefPushButton),
        Button(IDCANCEL, "Cancel", QRect(100, 68, 50, 14)),
    };
    return d;
}

} // namespace

// Template and id are chosen from the argument, as m_axis is not set until the base class has been
// built.
CAxisLimitDlg::CAxisLimitDlg(LimitAxis axis, QWidget *parent)
    : CDialog(Template(axis), DialogId(axis), parent), m_axis(axis)
{
}

const DialogTemplate &CAxisLimitDlg::Template(LimitAxis axis)
{
    // Both templates are built on the first call and kept, so the returned reference stays valid.
    static const DialogTemplate x = MakeTemplate(LimitAxis::X);
    static const DialogTemplate y = MakeTemplate(LimitAxis::Y);
    return axis == LimitAxis::X ? x : y;
}

void CAxisLimitDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, FieldId(m_axis), Limit());
}
