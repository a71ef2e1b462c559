#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace progman {

enum class Verb { CreateGroup, AddItem, DeleteGroup, ShowGroup, DeleteItem, ReplaceItem, Reload, ExitProgman };

struct Command {
    Verb verb;
    std::vector<std::string> args; // UTF-8; an omitted argument is empty
};

struct ParsedExecute {
    bool ok = false;
    std::vector<Command> commands;
    std::string error; // why the text was refused
};

// An execute string of Program Manager's command language, as a client sends it (cp1252 bytes,
// optionally NUL-terminated): one or more "[Verb(arg,arg,...)]", arguments quoted with '"' or
// unquoted (blanks around them dropped). The whole text is refused when any part of it is
// malformed: unknown verbs, wrong argument counts, non-numeric numbers, control characters in
// arguments, unbalanced quotes or brackets.
ParsedExecute ParseExecute(std::string_view bytes);

// AddItem's arguments by position.
enum AddItemArg { kCmdLine, kName, kIconPath, kIconIndex, kXPos, kYPos, kDefDir, kHotKey, kMinimize, kSeparateSpace };

} // namespace progman
