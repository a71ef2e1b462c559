#pragma once

#include "ItemCommand.h"
#include "MenuStore.h"
#include "ProgmanCommand.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace progman {

// Program Manager's state between executes (the active group, a pending ReplaceItem) and the
// carrying out of one execute string on the menu files: the whole string is parsed and planned
// first; only when every command can be done are the files changed. Nothing is ever run.
class ProgmanSession {
public:
    ProgmanSession(MenuStore store, dos::DriveMap drives, std::string viewerProgram);

    // The acknowledgement: true when every command was carried out.
    bool Execute(std::string_view bytes, std::string *error = nullptr);
    bool ExitRequested() const { return m_exit; }
    // The drive map to translate DOS paths with from now on.
    void SetDrives(dos::DriveMap drives) { m_drives = std::move(drives); }
    const std::string &ActiveGroup() const { return m_state.active; }

private:
    struct State {
        std::string active;                                           // safe name of the active group
        std::optional<std::pair<std::string, std::size_t>> replaceAt; // group, position
    };
    struct Plan;

    bool PlanCommand(const Command &command, Plan &plan, std::string &error) const;
    bool PlanAddItem(const Command &command, Plan &plan, std::string &error) const;
    bool PlanDeleteItem(const std::string &name, bool replace, Plan &plan, std::string &error) const;
    std::string ItemText(const ItemCommand &item, const std::string &name, const std::string &iconPath,
                         const Group &group) const;

    MenuStore m_store;
    dos::DriveMap m_drives;
    std::string m_viewer;
    State m_state;
    bool m_exit = false;
};

} // namespace progman
