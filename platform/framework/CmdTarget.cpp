/*
 * Looks up handlers by command id or by control and notification code, and runs the one that is
 * registered. A command and the query for its state share one path, OnCmdMsg to DispatchOwn, where
 * a null CCmdUI means "execute" and any other pointer "update the state". Handlers for a single id
 * go before ranges, and among ranges the earliest registered wins. Wait cursors are counted per
 * target on top of the framework's own calls.
 */
#include "framework/CmdTarget.h"

#include "framework/WaitCursor.h"

// The changed flag records that someone decided the state, even if the value stays the same;
// DoUpdate relies on it.
void CCmdUI::Enable(bool on)
{
    m_bEnabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    m_bCheckChanged = true;
}

void CCmdUI::SetText(const QString &text)
{
    m_strText = text;
    m_bTextChanged = true;
}

// The flag is cleared first, so that it tells of this pass alone. A command is greyed when nobody
// handled it and nobody called Enable on the way; a null target counts as unhandled.
bool CCmdUI::DoUpdate(CCmdTarget *target, bool disableIfNoHandler)
{
    m_bEnableChanged = false;
    const bool handled = target && target->OnCmdMsg(m_nID, this);
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
        Enable(false);
    return handled;
}

// An update tries four places in turn: single update handler, update range, single command,
// command range. The last two just enable the item, because a command that can run should be
// available.
bool CCmdTarget::DispatchOwn(UINT id, CCmdUI *update)
{
    if (update) {
        if (auto it = m_updates.find(id); it != m_updates.end()) {
            it->second(update);
            return true;
        }
        for (const Range &r : m_ranges)
            if (id >= r.first && id <= r.last && r.update) {
                r.update(update);
                return true;
            }
        // A command handler without an update handler leaves the command enabled.
        if (m_commands.count(id)) {
            update->Enable(true);
            return true;
        }
        for (const Range &r : m_ranges)
            if (id >= r.first && id <= r.last && r.command) {
                update->Enable(true);
                return true;
            }
        return false;
    }
    if (auto it = m_commands.find(id); it != m_commands.end()) {
        // Replacing or erasing the map entry would destroy the function while it runs, so a copy
        // is called.
        auto handler = it->second; // the handler may re-register itself
        handler();
        return true;
    }
    for (const Range &r : m_ranges)
        if (id >= r.first && id <= r.last && r.command) {
            // Registering another range inside the handler can move the vector's elements and
            // leave r dangling. The copy survives that, and returning at once means the loop does
            // not go on.
            auto handler = r.command;
            handler(id);
            return true;
        }
    return false;
}

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI *update) { return DispatchOwn(id, update); }

bool CCmdTarget::OnNotify(UINT controlId, UINT code, void *params)
{
    if (auto it = m_notifies.find({controlId, code}); it != m_notifies.end()) {
        auto handler = it->second;
        handler(params);
        return true;
    }
    return false;
}

bool CCmdTarget::HasCommandHandler(UINT id) const
{
    if (m_commands.count(id))
        return true;
    for (const Range &r : m_ranges)
        if (id >= r.first && id <= r.last && r.command)
            return true;
    return false;
}

// Reports registered update handlers alone, so it can be false for an id whose update DispatchOwn
// still answers through its command handler.
bool CCmdTarget::HasUpdateHandler(UINT id) const
{
    if (m_updates.count(id))
        return true;
    for (const Range &r : m_ranges)
        if (id >= r.first && id <= r.last && r.update)
            return true;
    return false;
}

// A second registration for the same id replaces the first, whereas ranges are appended and an
// earlier one keeps precedence.
void CCmdTarget::RegisterCommand(UINT id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void CCmdTarget::RegisterCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    // The update half is left empty, and the searches test for that, so this range does not count
    // as an update handler.
    m_ranges.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::RegisterUpdate(UINT id, std::function<void(CCmdUI *)> handler) { m_updates[id] = std::move(handler); }

void CCmdTarget::RegisterUpdateRange(UINT first, UINT last, std::function<void(CCmdUI *)> handler)
{
    m_ranges.push_back({first, last, {}, std::move(handler)});
}

void CCmdTarget::RegisterNotify(UINT controlId, UINT code, std::function<void(void *)> handler)
{
    m_notifies[{controlId, code}] = std::move(handler);
}

// Removes the handlers of this single id; a range that covers it stays and can still answer.
void CCmdTarget::UnregisterCommand(UINT id)
{
    m_commands.erase(id);
    m_updates.erase(id);
}

void CCmdTarget::BeginWaitCursor()
{
    ++m_waitCursors;
    AfxBeginWaitCursor();
}

// A call without a matching Begin on this target is ignored, so it cannot end a wait cursor that
// another target began.
void CCmdTarget::EndWaitCursor()
{
    if (m_waitCursors == 0)
        return;
    --m_waitCursors;
    AfxEndWaitCursor();
}

// Does nothing unless this target has a wait cursor open.
void CCmdTarget::RestoreWaitCursor()
{
    if (m_waitCursors > 0)
        AfxRestoreWaitCursor();
}
