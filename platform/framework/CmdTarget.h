#pragma once

// Command targets: each object registers its command and update handlers by id. The frame
// routes a command to the active view, the view's document, the frame and the application, in
// that order; the first target with a handler takes it.

#include "framework/Afx.h"

#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QMenu;

// Notification codes of controls, sent to the dialog or form that holds them.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;

// What an update handler sets for one command: enabled, ticked, text. The framework applies the
// result to the menu item or toolbar button it probed.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1); // 0 clear, 1 ticked
    virtual void SetText(const QString &text);

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bEnableChanged = false; // a handler called Enable
    bool m_bCheckChanged = false;
    bool m_bTextChanged = false;
    QString m_strText;
    // Where the probe comes from, when it is a menu item (the recent-file list rebuilds it).
    QMenu *m_pMenu = nullptr;
    QAction *m_pAction = nullptr;

    // Runs the target's update handler for m_nID; gives true when the target had one or a
    // command handler (then enabled as MFC does).
    bool DoUpdate(class CCmdTarget *target, bool disableIfNoHandler);
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget &) = delete;
    CCmdTarget &operator=(const CCmdTarget &) = delete;

    // Executes command `id` (update == nullptr) or runs its update handler. Gives true when this
    // target, or a target it routes to, handled it. Derived classes route further by overriding.
    virtual bool OnCmdMsg(UINT id, CCmdUI *update);
    // A control notification (code, control id) with optional data (a VBX event's parameters).
    virtual bool OnNotify(UINT controlId, UINT code, void *params);

    // Sends a command as the menu would, through this target's route.
    bool SendCommand(UINT id) { return OnCmdMsg(id, nullptr); }

    bool HasCommandHandler(UINT id) const;
    bool HasUpdateHandler(UINT id) const;

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    // Registering an id again replaces its handler.
    void RegisterCommand(UINT id, std::function<void()> handler);
    void RegisterCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void RegisterUpdate(UINT id, std::function<void(CCmdUI *)> handler);
    void RegisterUpdateRange(UINT first, UINT last, std::function<void(CCmdUI *)> handler);
    void RegisterNotify(UINT controlId, UINT code, std::function<void(void *)> handler);
    void UnregisterCommand(UINT id);

    // Only this object's own tables, without routing.
    bool DispatchOwn(UINT id, CCmdUI *update);

private:
    struct Range {
        UINT first;
        UINT last;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI *)> update;
    };
    std::map<UINT, std::function<void()>> m_commands;
    std::map<UINT, std::function<void(CCmdUI *)>> m_updates;
    std::vector<Range> m_ranges;
    std::map<std::pair<UINT, UINT>, std::function<void(void *)>> m_notifies;
    int m_waitCursors = 0;
};

// The command route of the program's main frame; false when nobody handles the command or its
// update handler disables it.
bool AfxDispatchCommand(UINT id);
// Asks for the idle update (toolbar buttons, indicators) to run soon.
void AfxRequestIdleUpdate();
