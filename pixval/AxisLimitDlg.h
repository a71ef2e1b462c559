#pragma once
// Dialogs 103 "X Axis Limit" and 104 "Y Axis Limit": the graph value of the axis limit point just
// clicked. The two differ only in the axis letter, their ids and the name of their value.

#include "framework/Dialog.h"

enum class LimitAxis { X, Y };

inline constexpr UINT IDD_XLIMIT = 103;
inline constexpr UINT IDC_XLIMIT = 104;
inline constexpr UINT IDD_YLIMIT = 104;
inline constexpr UINT IDC_YLIMIT = 105;

class CAxisLimitDlg : public CDialog {
    Q_OBJECT
public:
    static const DialogTemplate &Template(LimitAxis axis);

protected:
    CAxisLimitDlg(LimitAxis axis, QWidget *parent);

    void DoDataExchange(CDataExchange *pDX) override;
    // The value the field exchanges: the X limit's or the Y limit's.
    virtual double &Limit() = 0;

private:
    LimitAxis m_axis;
};
