#pragma once
// Dialog 104, "Y Axis Limit": the graph Y value of the Y-axis limit point just clicked.

#include "AxisLimitDlg.h"

class CYLimitDlg : public CAxisLimitDlg {
    Q_OBJECT
public:
    explicit CYLimitDlg(QWidget *parent = nullptr) : CAxisLimitDlg(LimitAxis::Y, parent) {}

    // Read after a run that ended with OK; 0 when the dialog is made, so the field opens with 0.
    double m_yLimit = 0.0;

protected:
    double &Limit() override { return m_yLimit; }
};
