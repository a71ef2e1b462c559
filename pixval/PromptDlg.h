#pragma once
// Dialog 101, the step prompt: a small modeless window at the top-left of the screen telling
// the user which point to click next, shown without taking the focus from the main window. Owned
// by the view; its Cancel, Escape and closing it all cancel the calibration.

#include "framework/Dialog.h"

#include <QString>

class CPixvalView;

inline constexpr UINT IDC_PROMPT_TEXT = 101;

class CPromptDlg : public CDialog {
    Q_OBJECT
public:
    explicit CPromptDlg(CPixvalView *view);

    static const DialogTemplate &Template();

    // Makes the window, visible, at the screen's top-left; false when it cannot be made.
    bool Create(QWidget *parent) override;
    void SetPrompt(const QString &text);
    QString Prompt() const;

    void OnCancel() override;

protected:
    // The window is gone: the prompt object goes with it.
    void PostNcDestroy() override;

private:
    CPixvalView *m_pView;
};
