#pragma once
// Dialog 111, "Reference Point": the graph values of a point added to the calibration's three,
// opened over the clicked spot with the values the frame in use gives there.

#include "framework/Dialog.h"

#include <string>

inline constexpr UINT IDD_REFERENCE_POINT = 111;
inline constexpr UINT IDC_REFERENCE_POINT_X = 1111;
inline constexpr UINT IDC_REFERENCE_POINT_Y = 1112;

class CReferencePointDlg : public CDialog {
    Q_OBJECT
public:
    // The fields open with x and y to 4 significant digits.
    CReferencePointDlg(double x, double y, QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    // Read after a run that ended with OK.
    double m_x;
    double m_y;

    bool OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};

// v to 4 significant digits in the "%g" form ("0.3333", "1.235e+006").
std::string FourDigits(double v);
