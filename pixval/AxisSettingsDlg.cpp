/*
 * Edits the calibration of a plot: pixel positions and graph values of the origin and the two axis
 * limits, and a log flag for each axis. The data exchange moves all of them between the controls
 * and m_calibration, while LogAxisRule decides which axes may be logarithmic. The rule is applied
 * when the dialog opens, while graph values are typed, and once more after OK has read the fields,
 * so an accepted calibration has no log flag on an axis that reaches zero or below.
 */
#include "AxisSettingsDlg.h"

#include "crt/CrtNumbers.h"

#include <optional>
#include <string>

// A logarithm exists only above zero, so both ends of an axis must be positive. An origin of 1
// with a limit of 1000 qualifies, an origin of 0 with the same limit does not. The two axes are
// judged separately.
LogAxisAllowed LogAxisRule(double originX, double xLimitValue, double originY, double yLimitValue)
{
    return {originX > 0 && xLimitValue > 0, originY > 0 && yLimitValue > 0};
}

CAxisSettingsDlg::CAxisSettingsDlg(QWidget *parent) : CDialog(Template(), IDD_AXIS_SETTINGS, parent) {}

// The lambda runs on the first call only; later calls return the same object.
const DialogTemplate &CAxisSettingsDlg::Template()
{
    // Template order is the tab order: OK and Cancel first, then the fields row by row.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Plot Axes Settings");
        d.rect = QRect(0, 0, 327, 199);
        d.controls = {
            Button(IDOK, "OK", QRect(100, 176, 50, 14), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(176, 176, 50, 14)),
            Label("Origin Position (pixels):", QRect(8, 8, 140, 8)),
            Label("X:", QRect(8, 22, 10, 8)),
            Edit(IDC_ORIGIN_PIXEL_X, QRect(20, 20, 50, 12)),
            Label("Y:", QRect(78, 22, 10, 8)),
            Edit(IDC_ORIGIN_PIXEL_Y, QRect(90, 20, 50, 12)),
            Label("Origin Coordinates:", QRect(166, 8, 140, 8)),
            Label("X:", QRect(166, 22, 10, 8)),
            Edit(IDC_ORIGIN_VALUE_X, QRect(178, 20, 60, 12)),
            Label("Y:", QRect(246, 22, 10, 8)),
            Edit(IDC_ORIGIN_VALUE_Y, QRect(258, 20, 60, 12)),
            Label("X Axis Limit Position:", QRect(8, 44, 140, 8)),
            Label("X:", QRect(8, 58, 10, 8)),
            Edit(IDC_XLIMIT_PIXEL_X, QRect(20, 56, 50, 12)),
            Label("Y:", QRect(78, 58, 10, 8)),
            Edit(IDC_XLIMIT_PIXEL_Y, QRect(90, 56, 50, 12)),
            Label("X Axis \n\rLimit Value:", QRect(166, 48, 56, 20)),
            Edit(IDC_XLIMIT_VALUE, QRect(224, 54, 52, 12)),
            Label("Y Axis Limit Position:", QRect(8, 80, 140, 8)),
            Label("X:", QRect(8, 94, 10, 8)),
            Edit(IDC_YLIMIT_PIXEL_X, QRect(20, 92, 50, 12)),
            Label("Y:", QRect(78, 94, 10, 8)),
            Edit(IDC_YLIMIT_PIXEL_Y, QRect(90, 92, 50, 12)),
            Label("Y Axis \n\rLimit Value:", QRect(166, 84, 56, 20)),
            Edit(IDC_YLIMIT_VALUE, QRect(224, 90, 52, 12)),
            Label("Change these settings if necessary.  Then right click on the points in your graph that you wish "
                  "to digitize.  You may access the data with the Edit|Data command, and save it  to a file with "
                  "the File|Save command.",
                  QRect(8, 118, 311, 44)),
            Button(IDC_XLOG, "Log Axis", QRect(280, 54, 44, 12), ControlKind::CheckBox),
            Button(IDC_YLOG, "Log Axis", QRect(280, 90, 44, 12), ControlKind::CheckBox),
        };
        return d;
    }();
    return dialog;
}

void CAxisSettingsDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    // These bindings give the rule its edit fields and check boxes, so an exchange has to run
    // before ApplyLogAxisRule or OnValueTextChanged uses them.
    DDX_Control(pDX, IDC_ORIGIN_VALUE_X, m_originXEdit);
    DDX_Control(pDX, IDC_ORIGIN_VALUE_Y, m_originYEdit);
    DDX_Control(pDX, IDC_XLIMIT_VALUE, m_xLimitEdit);
    DDX_Control(pDX, IDC_YLIMIT_VALUE, m_yLimitEdit);
    DDX_Control(pDX, IDC_XLOG, m_xLogBox);
    DDX_Control(pDX, IDC_YLOG, m_yLogBox);
    // The order in which OK reads and validates the fields.
    DDX_Text(pDX, IDC_ORIGIN_VALUE_Y, m_calibration.originY);
    DDX_Text(pDX, IDC_ORIGIN_PIXEL_Y, m_calibration.originPixel.y);
    DDX_Text(pDX, IDC_ORIGIN_PIXEL_X, m_calibration.originPixel.x);
    DDX_Text(pDX, IDC_XLIMIT_VALUE, m_calibration.xLimitValue);
    DDX_Text(pDX, IDC_XLIMIT_PIXEL_X, m_calibration.xLimitPixel.x);
    DDX_Text(pDX, IDC_XLIMIT_PIXEL_Y, m_calibration.xLimitPixel.y);
    DDX_Text(pDX, IDC_YLIMIT_VALUE, m_calibration.yLimitValue);
    DDX_Text(pDX, IDC_YLIMIT_PIXEL_X, m_calibration.yLimitPixel.x);
    DDX_Text(pDX, IDC_YLIMIT_PIXEL_Y, m_calibration.yLimitPixel.y);
    DDX_Text(pDX, IDC_ORIGIN_VALUE_X, m_calibration.originX);
    DDX_Check(pDX, IDC_YLOG, m_calibration.yLog);
    DDX_Check(pDX, IDC_XLOG, m_calibration.xLog);
}

bool CAxisSettingsDlg::OnInitDialog()
{
    // The base class goes first, because the rule below works on check boxes that the data
    // exchange must have bound.
    const bool focusFirst = CDialog::OnInitDialog();
    const AxisCalibration &c = m_calibration;
    ApplyLogAxisRule(c.originX, c.xLimitValue, c.originY, c.yLimitValue);
    return focusFirst;
}

void CAxisSettingsDlg::OnOK()
{
    // When the fields cannot be read, the dialog stays open and the rule is not applied.
    if (!UpdateData(true))
        return;
    // A text with a trailing blank never ran the rule while it was typed: a log flag whose axis
    // holds a value of 0 or less would turn every point into a NaN.
    AxisCalibration &c = m_calibration;
    const LogAxisAllowed allowed = LogAxisRule(c.originX, c.xLimitValue, c.originY, c.yLimitValue);
    // Clearing the flag is enough here; the check box is left alone because the dialog closes
    // right after.
    if (!allowed.x)
        c.xLog = 0;
    if (!allowed.y)
        c.yLog = 0;
    EndDialog(IDOK);
}

void CAxisSettingsDlg::OnControlNotify(UINT id, UINT code)
{
    CDialog::OnControlNotify(id, code);
    // The pixel positions are left out because the rule does not depend on them.
    const bool valueField =
        id == IDC_ORIGIN_VALUE_X || id == IDC_ORIGIN_VALUE_Y || id == IDC_XLIMIT_VALUE || id == IDC_YLIMIT_VALUE;
    // Filling the fields during an exchange can raise change notices as well, at a time when some
    // fields do not hold their new text yet. OnInitDialog applies the rule itself once they are
    // filled.
    if (code == EN_CHANGE && valueField && !IsExchangingData())
        OnValueTextChanged();
}

void CAxisSettingsDlg::OnValueTextChanged()
{
    // A text that is not a complete number, such as one with a trailing blank, yields no value.
    auto number = [](const CEdit &edit) { return crt::CompleteNumber(edit.GetWindowText().toStdString()); };
    const std::optional<double> xLimit = number(m_xLimitEdit);
    const std::optional<double> originX = number(m_originXEdit);
    const std::optional<double> yLimit = number(m_yLimitEdit);
    const std::optional<double> originY = number(m_originYEdit);
    // All four texts must be numbers before either axis is judged, so a half-typed Y value also
    // holds back the X check box. Until then both boxes keep their last state.
    if (!xLimit || !originX || !yLimit || !originY)
        return;
    ApplyLogAxisRule(*originX, *xLimit, *originY, *yLimit);
}

void CAxisSettingsDlg::ApplyLogAxisRule(double originX, double xLimitValue, double originY, double yLimitValue)
{
    const LogAxisAllowed allowed = LogAxisRule(originX, xLimitValue, originY, yLimitValue);
    // Allowing an axis only enables its box and leaves the choice to the user, while refusing it
    // clears flag and tick together so that they cannot disagree. If a ticked axis has its limit
    // changed from 10 to 0, the tick goes and the box is disabled; typing 10 again enables the box
    // but does not bring the tick back.
    auto apply = [](bool allow, short &flag, CButton &box) {
        if (allow) {
            box.EnableWindow(true);
            return;
        }
        flag = 0;
        box.SetCheck(0);
        box.EnableWindow(false);
    };
    apply(allowed.x, m_calibration.xLog, m_xLogBox);
    apply(allowed.y, m_calibration.yLog, m_yLogBox);
}
