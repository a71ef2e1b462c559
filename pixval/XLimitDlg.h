#pragma once
// Dialog 103, "X Axis Limit": the graph X value of the X-axis limit point just clicked.

#include "AxisLimitDlg.h"

class CXLimitDlg : public CAxisLimitDlg {
    Q_OBJECT
public:
    explicit CXLimitDlg(QWidget *parent = nullptr) : CAxisLimitDlg(LimitAxis::X, parent) {}

    // Read after a run that ended with OK; 0 when the dialog is made, so the field opens with 0.
    double m_xLimit = 0.0;

protected:
    double &Limit() override { return m_xLimit; }
};
