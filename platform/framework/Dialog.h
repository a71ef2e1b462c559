#pragma once

// Dialogs built from a template description: modal (DoModal gives IDOK / IDCANCEL) or modeless
// (Create / DestroyWindow). Enter presses the default button, Escape cancels. Controls are found
// by id; the background is the colour set with CWinApp::SetDialogBkColor.

#include "framework/CmdTarget.h"
#include "framework/DataExchange.h"
#include "framework/Resources.h"

#include <QDialog>
#include <QPoint>

#include <optional>

// Gives a dialog or form page the colours set with SetDialogBkColor.
void AfxApplyDialogColors(QWidget *page);

// Controls of a dialog template as the dialogs give them, visible, in dialog units.
// A static text, aligned with SS_LEFT, SS_CENTER or SS_RIGHT; an id only for one the dialog
// writes to.
ControlTemplate Label(const QString &text, QRect units, UINT align = SS_LEFT, UINT id = 0xFFFF);
// A single-line edit box with a border, scrolling horizontally, in the tab chain.
ControlTemplate Edit(UINT id, QRect units);
// A push button, a default push button or a check box, in the tab chain.
ControlTemplate Button(UINT id, const QString &text, QRect units, ControlKind kind = ControlKind::PushButton);

class CDialog : public QDialog, public CCmdTarget, public CControlContainer {
    Q_OBJECT
public:
    // The template registered under `templateId` in AfxResources.
    explicit CDialog(UINT templateId, QWidget *parent = nullptr);
    // A template given directly (tests, small dialogs); `templateId` is its help id.
    CDialog(const DialogTemplate &dialog, UINT templateId, QWidget *parent = nullptr);
    ~CDialog() override;

    // Modal run: builds the controls, OnInitDialog, then the dialog's loop.
    virtual int DoModal();
    // Modeless: builds and shows the dialog; false when the template is missing.
    virtual bool Create(QWidget *parent = nullptr);
    // Where Create puts the whole window, frame included, in screen coordinates: set before the
    // window is shown, so that the window manager frames it there at once.
    void SetCreatePosition(QPoint framePosition) { m_createPosition = framePosition; }
    // Closes a modeless dialog; PostNcDestroy runs after.
    virtual bool DestroyWindow();
    void EndDialog(int result);

    // Gives true to put the focus on the first control of the tab chain.
    virtual bool OnInitDialog();
    // UpdateData(true), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();
    // Called after a modeless dialog's window is gone (a prompt may delete itself here).
    virtual void PostNcDestroy() {}

    // The resource id of the template (help context 0x20000 + id).
    UINT GetTemplateId() const { return m_templateId; }
    bool IsModal() const { return m_modal; }
    int Result() const { return m_result; }

    // The colours every dialog uses.
    static void SetDialogColors(COLORREF background, COLORREF text);
    static COLORREF BackgroundColor();

protected:
    void OnControlCommand(UINT id) override;
    void OnControlNotify(UINT id, UINT code) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool Build();

    const DialogTemplate *m_given = nullptr;
    DialogTemplate m_own;
    std::optional<QPoint> m_createPosition;
    bool m_built = false;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
};
