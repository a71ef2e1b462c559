/*
 * Passes window calls on to whatever Qt widget is attached, picking the matching text or check
 * property by the widget's runtime type. The widget is held through a QPointer, which turns null
 * when Qt deletes the widget. Calls made with nothing attached change nothing and give an empty,
 * false or zero result.
 */
#include "framework/Wnd.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

QWidget *CWnd::Detach()
{
    QWidget *widget = m_hWnd;
    m_hWnd = nullptr;
    return widget;
}

void CWnd::SetWindowText(const QString &text)
{
    // Other widgets, such as dialogs, take the text as their window title; GetWindowText tests the
    // types in the same order, so a text set here is read back from the same property.
    if (auto *edit = qobject_cast<QLineEdit *>(m_hWnd))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(m_hWnd))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(m_hWnd))
        button->setText(text);
    else if (QWidget *w = m_hWnd)
        w->setWindowTitle(text);
}

QString CWnd::GetWindowText() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_hWnd))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(m_hWnd))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(m_hWnd))
        return button->text();
    QWidget *w = m_hWnd;
    return w ? w->windowTitle() : QString();
}

void CWnd::EnableWindow(bool enable)
{
    if (QWidget *w = m_hWnd)
        w->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const
{
    QWidget *w = m_hWnd;
    return w && w->isEnabled();
}

void CWnd::ShowWindow(bool show)
{
    if (QWidget *w = m_hWnd)
        w->setVisible(show);
}

void CWnd::SetFocus()
{
    if (QWidget *w = m_hWnd)
        w->setFocus(Qt::OtherFocusReason);
}

void CEdit::SetSel(int start, int end)
{
    auto *edit = qobject_cast<QLineEdit *>(m_hWnd);
    if (!edit)
        return;
    // Both ends are clamped to the text. With "abcdef", SetSel(2, -1) gives first 2 and last 6, so
    // four characters are selected; SetSel(0, 99) selects all six.
    const int length = int(edit->text().size());
    const int last = end < 0 || end > length ? length : end;
    const int first = start < 0 ? 0 : std::min(start, length);
    edit->setSelection(first, last - first);
}

void CEdit::LimitText(int maxChars)
{
    // Zero or a negative limit restores 32767, QLineEdit's own default.
    if (auto *edit = qobject_cast<QLineEdit *>(m_hWnd))
        edit->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void CButton::SetCheck(int check)
{
    // Any nonzero value counts as checked, so GetCheck gives back 1 even after SetCheck(2). Qt
    // ignores the call on a button that is not checkable.
    if (auto *button = qobject_cast<QAbstractButton *>(m_hWnd))
        button->setChecked(check != 0);
}

int CButton::GetCheck() const
{
    auto *button = qobject_cast<QAbstractButton *>(m_hWnd);
    return button && button->isChecked() ? 1 : 0;
}
