/*
 * Shows one number as old text and lets the user replace it, with m_value carrying it in and out.
 */
#include "datatable/ChangeDataDlg.h"

#include "datatable/DataTableIds.h"
#include "datatable/DataTableTemplates.h"

#include "crt/CrtNumbers.h"

CChangeDataDlg::CChangeDataDlg(QWidget *parent) : CDialog(ChangeDataTemplate(), IDD_CHANGE_DATA, parent) {}

void CChangeDataDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_VALUE, m_value);
}

bool CChangeDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Six significant digits: 31.6227766 shows as 31.6228.
    SetDlgItemText(IDC_OLD_VALUE, QString::fromStdString(crt::FormatG(m_value)));
    return true;
}
