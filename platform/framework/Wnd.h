#pragma once

// Thin window objects over the widgets of a dialog or form: attached to a control by id
// (DDX_Control), they give the calls the programs make on controls.

#include <QPointer>
#include <QString>
#include <QWidget>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd &) = delete;
    CWnd &operator=(const CWnd &) = delete;

    virtual void Attach(QWidget *widget) { m_hWnd = widget; }
    QWidget *Detach();
    QWidget *GetSafeHwnd() const { return m_hWnd; }
    bool IsAttached() const { return m_hWnd != nullptr; }

    void SetWindowText(const QString &text);
    QString GetWindowText() const;
    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    void SetFocus();

protected:
    QPointer<QWidget> m_hWnd;
};

class CEdit : public CWnd {
public:
    // Selects characters [start, end); end -1 means to the end of the text.
    void SetSel(int start, int end);
    void LimitText(int maxChars);
};

class CButton : public CWnd {
public:
    void SetCheck(int check);
    int GetCheck() const;
};

class CStatic : public CWnd {};
