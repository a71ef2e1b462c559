#include "InstallView.h"

#include "InstallResources.h"
#include "InstallSteps.h"

#include "dos/DosRuntime.h"
#include "framework/FrameWnd.h"
#include "framework/UserPrompts.h"

#include <QFocusEvent>

installview::installview() : CFormView(IDD_INSTALL_FORM)
{
    // The directory the program was started from: its own file name up to the last backslash.
    const QString self = QString::fromStdString(dos::ModuleFileName().value_or(std::string()));
    m_sourcePath = self.left(self.lastIndexOf(QLatin1Char('\\')));
    m_destPath = QStringLiteral("c:\\pixval");
    // The form itself takes no part in Tab: given the focus it hands it on to the destination,
    // so a Tab onto it would put the focus straight back where it came from.
    setFocusPolicy(Qt::NoFocus);
    RegisterCommand(IDC_OK, [this] { OnOkClicked(); });
    RegisterCommand(IDC_CANCEL, [this] { OnCancelClicked(); });
}

void installview::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    if (!m_status.IsAttached())
        DDX_Control(pDX, IDC_STATUS, m_status);
    DDX_Text(pDX, IDC_SOURCE_PATH, m_sourcePath);
    DDX_Text(pDX, IDC_DEST_PATH, m_destPath);
}

void installview::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (CFrameWnd *frame = GetParentFrame()) {
        frame->RecalcLayout();
        ResizeParentToFit(true);
    }
    if (QWidget *dest = GetDlgItem(IDC_DEST_PATH))
        dest->setFocus();
}

void installview::focusInEvent(QFocusEvent *event)
{
    CFormView::focusInEvent(event);
    if (QWidget *dest = GetDlgItem(IDC_DEST_PATH))
        dest->setFocus(event->reason());
}

void installview::SetStatusText(const QString &text) { m_status.SetWindowText(text); }

void installview::OnOkClicked()
{
    UpdateData(true);
    switch (InstallFromForm(*this)) {
    case InstallOutcome::TargetNotCreated:
        AfxMessageBox(QString::fromLatin1(kCouldNotCreateTarget));
        if (QWidget *dest = GetDlgItem(IDC_DEST_PATH))
            dest->setFocus();
        return;
    case InstallOutcome::Installed:
        AfxMessageBox(QString::fromLatin1(kInstallSucceeded));
        break;
    case InstallOutcome::Failed:
        AfxMessageBox(QString::fromLatin1(kInstallFailed));
        break;
    }
    SendCommand(ID_FILE_CLOSE);
}

void installview::OnCancelClicked() { SendCommand(ID_FILE_CLOSE); }
