/*
 * Turns one execute string into one batch of file changes. Execute parses the text, then
 * PlanCommand and its helpers work through the commands on a Plan, a private copy of the session
 * state plus the groups and item files touched so far, so a later command sees what an earlier one
 * did. The finished plan becomes a list for MenuStore::Apply, and the session's own state is
 * overwritten after Apply has succeeded. A failure at any step returns false with m_state and
 * m_exit as they were.
 */
#include "ProgmanSession.h"

#include "DesktopEntry.h"
#include "MenuNames.h"

#include <algorithm>

namespace progman {

// In items, text means write the file and an empty optional means remove it. The map keeps the
// last decision for a file: ReplaceItem(B) followed by an AddItem named B first marks the file for
// removal, then gives it new text.
struct ProgmanSession::Plan {
    State state;
    bool exit = false;
    std::map<std::string, Group> groups;                     // by safe name, as they will be
    std::map<std::string, std::optional<std::string>> items; // desktop file -> new text or removal

    // Loads a group when it is first named and hands out the same copy afterwards. The reference
    // stays valid while more groups are added, because std::map does not move its elements. A
    // touched group also joins the batch, so ShowGroup alone rewrites that group's files.
    Group &Touch(const MenuStore &store, const std::string &safe)
    {
        auto found = groups.find(safe);
        if (found == groups.end())
            found = groups.emplace(safe, store.Load(safe)).first;
        return found->second;
    }
};

ProgmanSession::ProgmanSession(MenuStore store, dos::DriveMap drives, std::string viewerProgram)
    : m_store(std::move(store)), m_drives(std::move(drives)), m_viewer(std::move(viewerProgram))
{
}

bool ProgmanSession::Execute(std::string_view bytes, std::string *error)
{
    std::string why;
    const ParsedExecute parsed = ParseExecute(bytes);
    if (!parsed.ok) {
        if (error)
            *error = parsed.error;
        return false;
    }
    Plan plan;
    plan.state = m_state;
    for (const Command &command : parsed.commands) {
        if (!PlanCommand(command, plan, why)) {
            if (error)
                *error = why;
            return false;
        }
    }

    std::vector<MenuStore::FileChange> changes;
    const MenuDirs &dirs = m_store.Dirs();
    for (const auto &[file, text] : plan.items)
        changes.push_back({dirs.applications / file, text});
    for (const auto &[safe, group] : plan.groups) {
        const auto directory = dirs.directories / m_store.DirectoryFileName(safe);
        const auto menu = dirs.mergedMenus / m_store.MenuFileName(safe);
        // The menu file names the directory file, so it is listed after it when writing and before
        // it when removing. Taken in list order, a menu never refers to a directory file that is
        // absent.
        if (group.exists) {
            changes.push_back({directory, m_store.DirectoryText(group)});
            changes.push_back({menu, m_store.MenuText(group)});
        } else {
            changes.push_back({menu, std::nullopt});
            changes.push_back({directory, std::nullopt});
        }
    }
    if (!m_store.Apply(changes, why)) {
        if (error)
            *error = why;
        return false;
    }
    m_state = plan.state;
    // Once set, the exit request survives later executes.
    m_exit = m_exit || plan.exit;
    return true;
}

bool ProgmanSession::PlanCommand(const Command &command, Plan &plan, std::string &error) const
{
    const auto &args = command.args;
    switch (command.verb) {
    // Creating a group that exists just makes it active. CreateGroup(PIXVAL) after
    // CreateGroup(Pixval) finds the same safe name, pixval, and keeps the first spelling and the
    // items.
    case Verb::CreateGroup: {
        if (args[0].empty())
            return (error = "a group needs a name", false);
        Group &group = plan.Touch(m_store, SafeName(args[0]));
        if (!group.exists) {
            group.exists = true;
            group.name = args[0];
        }
        plan.state.active = group.safe;
        return true;
    }
    case Verb::ShowGroup: {
        Group &group = plan.Touch(m_store, SafeName(args[0]));
        if (args[0].empty() || !group.exists)
            return (error = "no such group", false);
        plan.state.active = group.safe;
        return true;
    }
    case Verb::DeleteGroup: {
        Group &group = plan.Touch(m_store, SafeName(args[0]));
        if (args[0].empty() || !group.exists)
            return (error = "no such group", false);
        // Items added earlier in the same string are in this list too, so their planned text turns
        // into a removal.
        for (const std::string &item : group.items)
            plan.items[item] = std::nullopt;
        for (const std::string &item : m_store.StrayItems(group.safe))
            plan.items[item] = std::nullopt;
        group.exists = false;
        group.items.clear();
        if (plan.state.active == group.safe)
            plan.state.active.clear();
        // A remembered position must not outlive the group, or a new group of the same name would
        // inherit it.
        if (plan.state.replaceAt && plan.state.replaceAt->first == group.safe)
            plan.state.replaceAt.reset();
        return true;
    }
    case Verb::AddItem:
        return PlanAddItem(command, plan, error);
    case Verb::DeleteItem:
        return PlanDeleteItem(args[0], false, plan, error);
    case Verb::ReplaceItem:
        return PlanDeleteItem(args[0], true, plan, error);
    case Verb::Reload:
        return true; // the groups are read from the menu files every time
    case Verb::ExitProgman:
        plan.exit = true;
        return true;
    }
    return (error = "unknown command", false);
}

bool ProgmanSession::PlanAddItem(const Command &command, Plan &plan, std::string &error) const
{
    if (plan.state.active.empty())
        return (error = "no active group", false);
    Group &group = plan.Touch(m_store, plan.state.active);
    // The active name is kept between executes while the group is loaded afresh, so its files may
    // have disappeared in the meantime.
    if (!group.exists)
        return (error = "the active group is gone", false);
    // Trailing arguments may be left out; a missing one reads as empty.
    auto arg = [&command](std::size_t i) { return i < command.args.size() ? command.args[i] : std::string(); };
    const ItemCommand item = TranslateItemCommand(arg(kCmdLine), arg(kDefDir), {m_drives, m_viewer});
    if (!item.ok)
        return (error = item.error, false);
    const std::string name = arg(kName).empty() ? item.defaultName : arg(kName);
    const std::string file = m_store.ItemFileName(group.safe, SafeName(name));
    plan.items[file] = ItemText(item, name, arg(kIconPath), group);
    // A pending ReplaceItem is not used up here and waits for an AddItem with a new name.
    if (std::find(group.items.begin(), group.items.end(), file) != group.items.end())
        return true; // the same name again replaces that item in place
    auto at = group.items.end();
    if (plan.state.replaceAt && plan.state.replaceAt->first == group.safe) {
        // The list may have shrunk since the position was stored. With A, B, C, ReplaceItem(C)
        // stores 2; after DeleteItem(A) one item is left, and the position is cut to 1, the end.
        at = group.items.begin() +
             static_cast<std::ptrdiff_t>(std::min(plan.state.replaceAt->second, group.items.size()));
        plan.state.replaceAt.reset();
    }
    group.items.insert(at, file);
    return true;
}

bool ProgmanSession::PlanDeleteItem(const std::string &name, bool replace, Plan &plan, std::string &error) const
{
    if (plan.state.active.empty())
        return (error = "no active group", false);
    Group &group = plan.Touch(m_store, plan.state.active);
    // Items are matched by safe name, so DeleteItem(a) finds an item added as A.
    const std::string file = m_store.ItemFileName(group.safe, SafeName(name));
    const auto found = std::find(group.items.begin(), group.items.end(), file);
    if (!group.exists || name.empty() || found == group.items.end())
        return (error = "no such item", false);
    // The position is taken before erase, which invalidates the iterator.
    const auto position = static_cast<std::size_t>(found - group.items.begin());
    group.items.erase(found);
    plan.items[file] = std::nullopt;
    if (replace)
        plan.state.replaceAt = std::make_pair(group.safe, position);
    return true;
}

// Names and paths pass through EscapeValue and the command through ExecLine, so a line break in
// them cannot start another key.
std::string ProgmanSession::ItemText(const ItemCommand &item, const std::string &name, const std::string &iconPath,
                                     const Group &group) const
{
    std::string icon;
    switch (item.kind) {
    case ItemCommand::Kind::Program:
        icon = "application-x-executable";
        break;
    case ItemCommand::Kind::Help:
        icon = "help-browser";
        break;
    case ItemCommand::Kind::Document:
        icon = "text-x-generic";
        break;
    }
    const std::string iconHost = iconPath.empty() ? std::string() : DosToHost(iconPath, {}, m_drives);
    for (const char *ext : {".png", ".svg", ".xpm"}) {
        // An icon path replaces the stock icon only with one of these lower-case endings: icon.png
        // is used, icon.ico is not. The size test keeps the subtraction from wrapping on a short
        // or empty path.
        if (iconHost.size() > 4 && iconHost.compare(iconHost.size() - 4, 4, ext) == 0)
            icon = iconHost;
    }
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EscapeValue(name) +
                       "\nExec=" + ExecLine(item.argv) + "\n";
    if (!item.workDir.empty())
        text += "Path=" + EscapeValue(item.workDir) + "\n";
    text += "Icon=" + EscapeValue(icon) + "\nTerminal=false\n";
    text += "X-Progman-Group=" + EscapeValue(group.name) + "\n";
    return text;
}

} // namespace progman
