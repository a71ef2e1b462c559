#pragma once
// Dialog 105, "Plot Axes Settings": the whole calibration at once, the three reference points in
// pixels and in graph units and the two log-axis flags. A "Log Axis" box can only be ticked while
// both values of its axis are positive.

#include "core/AxisCalibration.h"
#include "framework/Dialog.h"
#include "framework/Wnd.h"

#include <QString>

inline constexpr UINT IDD_AXIS_SETTINGS = 105;
inline constexpr UINT IDC_ORIGIN_PIXEL_X = 102;
inline constexpr UINT IDC_ORIGIN_PIXEL_Y = 103;
inline constexpr UINT IDC_ORIGIN_VALUE_X = 108;
inline constexpr UINT IDC_ORIGIN_VALUE_Y = 109;
inline constexpr UINT IDC_XLIMIT_PIXEL_X = 110;
inline constexpr UINT IDC_XLIMIT_PIXEL_Y = 111;
inline constexpr UINT IDC_XLIMIT_VALUE = 112;
inline constexpr UINT IDC_YLIMIT_PIXEL_X = 113;
inline constexpr UINT IDC_YLIMIT_PIXEL_Y = 114;
inline constexpr UINT IDC_YLIMIT_VALUE = 115;
inline constexpr UINT IDC_XLOG = 116;
inline constexpr UINT IDC_YLOG = 117;

// Which log flags an axis's values allow: a logarithm needs both values of the axis positive.
struct LogAxisAllowed {
    bool x = false;
    bool y = false;
    friend bool operator==(const LogAxisAllowed &, const LogAxisAllowed &) = default;
};
LogAxisAllowed LogAxisRule(double originX, double xLimitValue, double originY, double yLimitValue);

class CAxisSettingsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAxisSettingsDlg(QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    bool OnInitDialog() override;
    void OnOK() override;

    // Filled by the caller before the run, read back after OK: the three points in pixels and in
    // graph units and the two log flags are the fields; the directions are left as they were.
    AxisCalibration m_calibration;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnControlNotify(UINT id, UINT code) override;

private:
    // Enables a box its axis allows; unticks and disables the other, clearing its flag.
    void ApplyLogAxisRule(double originX, double xLimitValue, double originY, double yLimitValue);
    // A user edit of one of the four value fields: the rule over their texts, when all are numbers.
    void OnValueTextChanged();

    CEdit m_originXEdit;
    CEdit m_originYEdit;
    CEdit m_xLimitEdit;
    CEdit m_yLimitEdit;
    CButton m_xLogBox;
    CButton m_yLogBox;
};
