/*
 * Asks for the graph values of one reference point, in a small modal form with an X and a Y field.
 * The caller's values come in through the constructor and show rounded to four digits; the data
 * exchange ties the two fields to m_x and m_y, which the caller reads back after OK.
 */
#include "ReferencePointDlg.h"

#include "crt/CrtNumbers.h"

#include <cmath>

std::string FourDigits(double v)
{
    // The logarithm below has no finite value for zero, infinities or NaN, so these are formatted
    // as they are.
    if (v == 0.0 || !std::isfinite(v))
        return crt::FormatG(v);
    // Rounded to 4 digits, the 6 digits of "%g" show no more than those 4.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 3);
    // For 1234567 the logarithm's floor is 6, so unit is 1000; 1234.567 rounds to 1235 and the
    // text is "1.235e+006".
    return crt::FormatG(std::round(v / unit) * unit);
}

CReferencePointDlg::CReferencePointDlg(double x, double y, QWidget *parent)
    : CDialog(Template(), IDD_REFERENCE_POINT, parent), m_x(x), m_y(y)
{
}

const DialogTemplate &CReferencePointDlg::Template()
{
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Reference Point");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            Label("Enter the values of the point you clicked:", QRect(8, 6, 172, 18)),
            Label("X:", QRect(30, 28, 12, 8), SS_RIGHT),
            Edit(IDC_REFERENCE_POINT_X, QRect(46, 26, 100, 12)),
            Label("Y:", QRect(30, 46, 12, 8), SS_RIGHT),
            Edit(IDC_REFERENCE_POINT_Y, QRect(46, 44, 100, 12)),
            Button(IDOK, "OK", QRect(36, 68, 50, 14), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(100, 68, 50, 14)),
        };
        return d;
    }();
    return dialog;
}

bool CReferencePointDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set after the base class's own set-up, so that the rounded text is what the fields finally
    // hold.
    SetDlgItemText(IDC_REFERENCE_POINT_X, QString::fromStdString(FourDigits(m_x)));
    SetDlgItemText(IDC_REFERENCE_POINT_Y, QString::fromStdString(FourDigits(m_y)));
    return true;
}

void CReferencePointDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REFERENCE_POINT_X, m_x);
    DDX_Text(pDX, IDC_REFERENCE_POINT_Y, m_y);
}
