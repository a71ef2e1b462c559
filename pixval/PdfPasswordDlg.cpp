/*
 * Lays out the password prompt, hides the typed characters and exchanges the text with m_password.
 */
#include "PdfPasswordDlg.h"

#include <QLineEdit>

CPdfPasswordDlg::CPdfPasswordDlg(QWidget *parent) : CDialog(Template(), IDD_PDF_PASSWORD, parent) {}

const DialogTemplate &CPdfPasswordDlg::Template()
{
    static const DialogTemplate d = [] {
        DialogTemplate t;
        t.caption = QStringLiteral("PDF Password");
        t.rect = QRect(0, 0, 185, 70);
        t.controls = {
            Label(QStringLiteral("The PDF file is protected. Password:"), QRect(8, 8, 170, 10)),
            Edit(IDC_PDF_PASSWORD, QRect(8, 22, 169, 12)),
            Button(IDOK, "OK", QRect(36, 46, 50, 14), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(100, 46, 50, 14)),
        };
        return t;
    }();
    return d;
}

bool CPdfPasswordDlg::OnInitDialog()
{
    // The base class goes first, and its result is handed back unchanged at the end. The echo mode
    // set in between alters only what is displayed; the edit's text stays the real password, which
    // DoDataExchange relies on.
    const bool result = CDialog::OnInitDialog();
    // What is typed is not shown.
    if (auto *edit = qobject_cast<QLineEdit *>(GetDlgItem(IDC_PDF_PASSWORD)))
        edit->setEchoMode(QLineEdit::Password);
    return result;
}

void CPdfPasswordDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PDF_PASSWORD, m_password);
}
