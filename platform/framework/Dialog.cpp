/*
 * Runs dialogs built from a template, modal through DoModal or modeless through Create. Both build
 * the controls once and call OnInitDialog, which loads them from the variables. Clicks, plain
 * Enter and Escape, and closing the window lead to OnControlCommand, where a registered handler
 * goes first and OnOK or OnCancel follow; OnOK saves the fields before EndDialog. The dialog
 * colours are shared and read while building, so they must be set earlier.
 */
#include "framework/Dialog.h"

#include "framework/UserPrompts.h"
#include "framework/WinApp.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include <optional>

namespace {

std::optional<std::pair<COLORREF, COLORREF>> &Colors()
{
    static std::optional<std::pair<COLORREF, COLORREF>> colors;
    return colors;
}

QColor ToQColor(COLORREF c) { return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))); }

} // namespace

void CDialog::SetDialogColors(COLORREF background, COLORREF text) { Colors() = std::make_pair(background, text); }

COLORREF CDialog::BackgroundColor() { return Colors() ? Colors()->first : RGB(192, 192, 192); }

// Applies the program's dialog colours to a dialog or form page.
void AfxApplyDialogColors(QWidget *page)
{
    // Until SetDialogColors is called the page keeps its own palette.
    if (!Colors())
        return;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ToQColor(Colors()->first));
    palette.setColor(QPalette::WindowText, ToQColor(Colors()->second));
    page->setPalette(palette);
    page->setAutoFillBackground(true);
}

ControlTemplate Label(const QString &text, QRect units, UINT align, UINT id)
{
    return {ControlKind::Static, id, text, units, WS_VISIBLE | align};
}

ControlTemplate Edit(UINT id, QRect units)
{
    return {ControlKind::Edit, id, QString(), units, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL};
}

ControlTemplate Button(UINT id, const QString &text, QRect units, ControlKind kind)
{
    return {kind, id, text, units, WS_VISIBLE | WS_TABSTOP};
}

CDialog::CDialog(UINT templateId, QWidget *parent) : QDialog(parent) { m_templateId = templateId; }

CDialog::CDialog(const DialogTemplate &dialog, UINT templateId, QWidget *parent) : QDialog(parent), m_own(dialog)
{
    // Points at the dialog's own copy, so the caller's template may be a temporary.
    m_given = &m_own;
    m_templateId = templateId;
}

CDialog::~CDialog() = default;

bool CDialog::Build()
{
    if (m_built)
        return true;
    const DialogTemplate *dialog = m_given ? m_given : AfxResources::Dialog(m_templateId);
    if (!dialog)
        return false;
    setWindowTitle(dialog->caption);
    QFont font(dialog->fontName, dialog->fontSize);
    setFont(font);
    setFixedSize(DialogUnitsToPixels(dialog->rect.size()));
    setObjectName(QString::number(m_templateId));
    AfxApplyDialogColors(this);
    CreateControls(this, *dialog);
    m_built = true;
    return true;
}

int CDialog::DoModal()
{
    if (!Build())
        return -1;
    m_modal = true;
    m_ended = false;
    // Cancel is the answer if the loop ends without EndDialog. These fields are reset before
    // OnInitDialog, which may already call EndDialog.
    m_result = IDCANCEL;
    setModal(true);
    // Without a parent of its own the dialog belongs to the main window: it opens over that
    // window, not in the middle of the screen.
    if (QWidget *owner = AfxGetMainWnd(); !parentWidget() && owner && owner != this && owner->isVisible()) {
        // Creates the native window; without it windowHandle() can be null.
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    // An OnInitDialog that gives false keeps the focus it has set itself.
    if (OnInitDialog())
        if (QWidget *first = FirstTabControl())
            GotoDlgCtrl(first);
    // A dialog may end itself while it is being filled; then its loop never starts.
    if (!m_ended) {
        UserPrompts::Current().ModalDialogStarted(*this);
        exec();
    }
    m_modal = false;
    return m_result;
}

bool CDialog::Create(QWidget *parent)
{
    // Passing the flags keeps the dialog a window of its own; setParent(parent) alone would embed
    // it in the parent.
    if (parent)
        setParent(parent, windowFlags() | Qt::Dialog);
    if (!Build())
        return false;
    m_modal = false;
    setModal(false);
    if (m_createPosition) {
        move(*m_createPosition);
        // create(), not winId(): asking a window for its id makes every sibling and the parent
        // native windows, and a native view is painted whole on every resize.
        create();
        windowHandle()->setFramePosition(*m_createPosition);
    }
    show();
    if (OnInitDialog())
        if (QWidget *first = FirstTabControl())
            GotoDlgCtrl(first);
    return true;
}

bool CDialog::DestroyWindow()
{
    hide();
    PostNcDestroy(); // may delete this
    return true;
}

void CDialog::EndDialog(int result)
{
    // Both are set before done(), which ends exec(), so DoModal reads the final result. A modeless
    // dialog is only hidden; the object stays.
    m_result = result;
    m_ended = true;
    if (m_modal)
        done(result);
    else
        hide();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnControlCommand(UINT id)
{
    // A handler registered for IDOK or IDCANCEL replaces OnOK or OnCancel, and must then end the
    // dialog itself if it is to close.
    if (OnCmdMsg(id, nullptr))
        return;
    if (id == UINT(IDOK))
        OnOK();
    else if (id == UINT(IDCANCEL))
        OnCancel();
}

void CDialog::OnControlNotify(UINT id, UINT code) { OnNotify(id, code, nullptr); }

void CDialog::keyPressEvent(QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier and must pass; Ctrl+Enter goes to QDialog.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused push button is pressed; otherwise the default button, else OK.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
        } else if (auto *def = qobject_cast<QPushButton *>(DefaultButton()); def && def->isEnabled()) {
            def->click();
        } else if (!DefaultButton()) {
            // Reached only when the template has no default button: a disabled one makes Enter do
            // nothing here.
            OnControlCommand(UINT(IDOK));
        }
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        OnControlCommand(UINT(IDCANCEL));
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// QDialog's own ways to cancel take the same route as the Cancel button, so a registered handler
// sees them too.
void CDialog::reject() { OnControlCommand(UINT(IDCANCEL)); }

void CDialog::closeEvent(QCloseEvent *event)
{
    if (isVisible())
        OnControlCommand(UINT(IDCANCEL));
    // A cancel handler may keep the dialog open; it is then still visible and the close is
    // refused.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}
