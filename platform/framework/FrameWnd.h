#pragma once

// The main frame: a QMainWindow with the menu bar, accelerators, toolbar and status bar built
// from the program's tables keyed by command id. Menu items and toolbar buttons of one command
// share one action; update handlers set them before a menu opens and, for the toolbar, when idle.
// Accelerator keys are taken before the focused control sees them (also in edit fields).

#include "framework/CmdTarget.h"
#include "framework/Resources.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"

#include <QMainWindow>

#include <map>
#include <vector>

class CView;
class CDocument;

struct CREATESTRUCT {
    bool hasMenu = true; // set false to create the frame without its menu bar
    QString title;
};

class CFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from resource `id`: PreCreateWindow, the menu (unless dropped),
    // accelerators and icon, then OnCreate. False when OnCreate gives -1.
    bool LoadFrame(UINT resourceId);
    virtual bool PreCreateWindow(CREATESTRUCT &cs);
    // Builds the control bars; -1 fails the creation.
    virtual int OnCreate();

    CView *GetActiveView() const { return m_activeView; }
    void SetActiveView(CView *view);
    CDocument *GetActiveDocument() const;
    // Makes the view the frame's client area.
    void SetView(CView *view);

    // The message pane of the status bar.
    void SetMessageText(const QString &text);
    void SetMessageText(UINT stringId);
    QString GetMessageText() const;
    virtual void RecalcLayout();
    // "<window title> - <document title>"
    virtual void OnUpdateFrameTitle();
    void SetWindowTitleBase(const QString &title) { m_titleBase = title; }
    // Sends OnInitialUpdate to the views, updates the title and shows the frame.
    void InitialUpdateFrame(CDocument *document, bool makeVisible);

    // Palette messages, for the view to realize its palette: OnQueryNewPalette runs each time the
    // frame becomes the active window. Palettes of other programs never change this display's
    // colours, so nothing sends OnPaletteChanged here; a program may call it itself.
    virtual void OnPaletteChanged(QWidget *focusWindow) { (void)focusWindow; }
    virtual bool OnQueryNewPalette() { return false; }

    // View (and its document), then the frame, then the application.
    bool OnCmdMsg(UINT id, CCmdUI *update) override;
    // As the menu: runs the update handler, executes only when the command is enabled.
    bool DispatchCommand(UINT id);
    // The state an update gives a command (tests, idle update).
    CCmdUI ProbeCommand(UINT id);
    // Runs the update handlers of the toolbar buttons and indicators.
    void OnIdleUpdateCmdUI();

    QAction *ActionFor(UINT id) const;
    // The status prompt of a command: the first line of its string.
    static QString CommandPrompt(UINT id);
    CToolBar *GetToolBar() const { return m_toolBar; }
    CStatusBar *GetStatusBar() const { return m_statusBar; }
    // The frame's own control bars, created by OnCreate of a derived frame.
    void SetControlBars(CToolBar *toolBar, CStatusBar *statusBar);
    void ShowControlBar(UINT barId, bool show);

    // Help mode: the next click on a menu item, toolbar button or window gives its topic.
    bool IsHelpMode() const { return m_helpMode; }
    void EnterHelpMode();
    void ExitHelpMode();
    // The help context of the window under the click / the current state (F1).
    unsigned long HelpContextFor(QWidget *widget) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenu(const MenuDef &menu);
    void AddMenuItems(class QMenu *menu, const std::vector<MenuItemDef> &items);
    QAction *MakeAction(UINT id, const QString &text);
    void UpdateMenu(class QMenu *menu);
    void ApplyUpdate(QAction *action, const CCmdUI &state);
    bool TakeAccelerator(QObject *watched, class QKeyEvent *event);
    const AcceleratorDef *FindAccelerator(const QKeySequence &pressed) const;

    UINT m_resourceId = 0;
    QString m_titleBase;
    CView *m_activeView = nullptr;
    std::map<UINT, QAction *> m_actions;
    AcceleratorTable m_accelerators;
    CToolBar *m_toolBar = nullptr;
    CStatusBar *m_statusBar = nullptr;
    std::vector<class QMenu *> m_menus;
    bool m_helpMode = false;
    UINT m_highlightedId = 0;
};
