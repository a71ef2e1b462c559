#pragma once

// Edit Data (dialog 106): the points as a two-column table in the grid control 114. The grid is
// the working copy; OK writes it back into the two value lists, Cancel leaves them.

#include "datatable/DataGrid.h"

#include "framework/Dialog.h"

#include <string>
#include <vector>

class CEditDataDlg : public CDialog {
    Q_OBJECT
public:
    CEditDataDlg(std::vector<double> &xValues, std::vector<double> &yValues, QWidget *parent = nullptr);

    CDataGrid &Grid() { return m_grid; }

    void OnEditValue();
    void OnDeleteRow();
    void OnClearAll();
    void OnCopy();
    // The selected block as text: cells separated by three blanks, each row ended by CR LF.
    std::string SelectionText();

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QString CellText(std::int32_t row, std::int32_t col);
    void SetCellText(std::int32_t row, std::int32_t col, const QString &text);

    std::vector<double> &m_xValues;
    std::vector<double> &m_yValues;
    CDataGrid m_grid;
};
