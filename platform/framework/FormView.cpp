/*
 * Builds a view's controls from a dialog template and treats it like a dialog page.
 * OnInitialUpdate creates the controls once, then loads their data; later clicks leave as commands
 * through SendCommand.
 */
#include "framework/FormView.h"

#include "framework/Dialog.h"
#include "framework/FrameWnd.h"

#include <QKeyEvent>
#include <QPushButton>

CFormView::CFormView(UINT templateId, QWidget *parent) : CView(parent) { m_templateId = templateId; }

CFormView::~CFormView() = default;

bool CFormView::CreateForm()
{
    // Makes repeated calls harmless. A missing template leaves m_built false, so a later call
    // tries again.
    if (m_built)
        return true;
    const DialogTemplate *dialog = AfxResources::Dialog(m_templateId);
    if (!dialog)
        return false;
    setFont(QFont(dialog->fontName, dialog->fontSize));
    AfxApplyDialogColors(this);
    CreateControls(this, *dialog);
    m_built = true;
    return true;
}

QSize CFormView::FormSize() const
{
    const DialogTemplate *dialog = Template() ? Template() : AfxResources::Dialog(m_templateId);
    return dialog ? DialogUnitsToPixels(dialog->rect.size()) : QSize();
}

void CFormView::OnInitialUpdate()
{
    // The controls must exist before UpdateData can fill them.
    CreateForm();
    UpdateData(false);
    CView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC *pDC) { (void)pDC; }

void CFormView::ResizeParentToFit(bool shrinkOnly)
{
    CFrameWnd *frame = GetParentFrame();
    if (!frame)
        return;
    // Settles pending layout first, so that size() below is current.
    frame->RecalcLayout();
    const QSize form = FormSize();
    const QSize client = size();
    const QSize wanted = shrinkOnly ? client.boundedTo(form) : form;
    // Adding the difference keeps the room taken by menu and bars. With shrinkOnly, an 800x300
    // client and a 600x400 form want 600x300, so the frame loses 200 in width.
    const QSize frameSize = frame->size() + (wanted - client);
    frame->resize(frameSize);
}

void CFormView::OnControlCommand(UINT id) { SendCommand(id); }

void CFormView::OnControlNotify(UINT id, UINT code) { OnNotify(id, code, nullptr); }

void CFormView::keyPressEvent(QKeyEvent *event)
{
    // Plain Enter, also from the keypad, clicks the focused push button, else the enabled default
    // one. The key is used up even when there is neither.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else if (auto *def = qobject_cast<QPushButton *>(DefaultButton()); def && def->isEnabled())
            def->click();
        event->accept();
        return;
    }
    CView::keyPressEvent(event);
}
