#include "PromptDlg.h"

#include "PixvalView.h"
#include "Resources.h"

CPromptDlg::CPromptDlg(CPixvalView *view) : CDialog(Template(), IDD_PROMPT, view), m_pView(view) {}

const DialogTemplate &CPromptDlg::Template()
{
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Pixval");
        d.rect = QRect(0, 0, 185, 62);
        d.controls = {
            Label(" ", QRect(8, 6, 169, 28), SS_CENTER, IDC_PROMPT_TEXT),
            Button(IDCANCEL, "Cancel", QRect(67, 40, 50, 14)),
        };
        return d;
    }();
    return dialog;
}

bool CPromptDlg::Create(QWidget *parent)
{
    // The whole window, caption included, goes to the screen's corner, as a window position
    // means on the original platform; a plain move places only the client area there on X11.
    SetCreatePosition(QPoint(0, 0));
    // The main window keeps the focus, so its keys still scroll and zoom while a step is awaited.
    setAttribute(Qt::WA_ShowWithoutActivating);
    return CDialog::Create(parent);
}

void CPromptDlg::SetPrompt(const QString &text) { SetDlgItemText(IDC_PROMPT_TEXT, text); }

QString CPromptDlg::Prompt() const { return GetDlgItemText(IDC_PROMPT_TEXT); }

void CPromptDlg::OnCancel() { m_pView->CancelCalibration(); }

void CPromptDlg::PostNcDestroy()
{
    // Later, not here: the prompt may be destroyed from inside one of its own handlers.
    deleteLater();
}
