/*
 * Turns a DOS command line into an argv for the host desktop, with a working directory and a
 * caption. TranslateItemCommand calls Translate, which splits the line into tokens, picks a case
 * by the first token's name and extension, and passes paths through DosToHost to the drive map. A
 * failure returns a fresh result that carries just the reason, so a half-filled one does not reach
 * the caller. No state is kept between calls: the drive map and the viewer and opener programs
 * arrive in the Translation argument.
 */
#include "ItemCommand.h"

#include <cctype>

namespace progman {
namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Blanks separate tokens, and a leading double quote groups them: "c:\my app\a.exe" x gives c:\my
// app\a.exe and x. Nothing escapes a quote, an unclosed one takes the rest of the line, and ""
// yields an empty token. A quote in the middle of an unquoted token stays in it as an ordinary
// character.
std::vector<std::string> Tokens(std::string_view line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string token;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            token = std::string(line.substr(i + 1, end - i - 1));
            i = end == line.size() ? end : end + 1;
        } else {
            const std::size_t begin = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            token = std::string(line.substr(begin, i - begin));
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The last name of a DOS path.
std::string BaseName(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Works on the base name so that a dot in a directory does not count: c:\v1.2\readme has no
// extension.
std::string Extension(std::string_view path)
{
    const std::string base = BaseName(path);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? std::string() : Lower(base.substr(dot + 1));
}

// A file directly under the root gives "/", since cutting at that slash would leave an empty
// string, which means no directory.
std::string HostDirectory(const std::string &hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

ItemCommand Failure(std::string why)
{
    ItemCommand result;
    result.error = std::move(why);
    return result;
}

} // namespace

std::string DosToHost(std::string_view path, std::string_view defDir, const dos::DriveMap &drives)
{
    std::string full(path);
    for (char &c : full) {
        if (c == '/')
            c = '\\';
    }
    // A path without a drive needs defDir to supply one. A rooted path such as \x is refused even
    // then, since joining would put it below defDir.
    if (!HasDrive(full)) {
        if (defDir.empty() || !HasDrive(defDir) || (!full.empty() && full[0] == '\\'))
            return {};
        std::string dir(defDir);
        if (dir.back() != '\\' && dir.back() != '/')
            dir += '\\';
        full = dir + full;
        for (char &c : full) {
            if (c == '/')
                c = '\\';
        }
    }
    // Rebuilds the path from its names: c:\win\sub\..\b.txt keeps win, pushes and pops sub, and
    // ends as c:\win\b.txt. Empty names from doubled or trailing backslashes drop out, and ".." at
    // the root has no effect, so the result cannot climb above the drive. c:x is read as c:\x.
    std::string rest = full.substr(2);
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t end = rest.find('\\', pos);
        if (end == std::string::npos)
            end = rest.size();
        const std::string name = rest.substr(pos, end - pos);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        pos = end + 1;
    }
    std::string dosPath = full.substr(0, 2) + "\\";
    for (std::size_t i = 0; i < names.size(); ++i)
        dosPath += (i ? "\\" : "") + names[i];
    const auto host = drives.ToHostPath(dosPath);
    return host ? *host : std::string();
}

namespace {

ItemCommand Translate(std::string_view cmdLine, std::string_view defDir, const Translation &how)
{
    const std::vector<std::string> tokens = Tokens(cmdLine);
    if (tokens.empty())
        return Failure("empty command line");
    std::string workDir;
    // Comes before the program is looked at, so an unmapped working directory refuses help and
    // document items too.
    if (!defDir.empty()) {
        workDir = DosToHost(defDir, {}, how.drives);
        if (workDir.empty())
            return Failure("working directory not on a mapped drive");
    }
    const std::string &program = tokens[0];
    const std::string programName = Lower(BaseName(program));
    const std::string ext = Extension(program);
    const bool bare = !HasDrive(program) && program.find_first_of("\\/") == std::string::npos;

    ItemCommand result;
    result.ok = true;
    result.workDir = workDir;
    if (programName == "winhelp.exe" || programName == "winhelp") {
        result.kind = ItemCommand::Kind::Help;
        result.argv = {how.viewerProgram};
        result.defaultName = "Help";
        if (tokens.size() > 1) {
            const std::string file = DosToHost(tokens[1], defDir, how.drives);
            if (file.empty())
                return Failure("help file not on a mapped drive");
            result.argv.push_back(file);
            result.defaultName = BaseName(tokens[1]);
        }
        return result;
    }
    // Decided by extension alone, so a name without one, such as c:\tool, is handled as a
    // document. A bare program name with a defDir is resolved in that directory.
    const bool runnable = ext == "exe" || ext == "com";
    if (runnable && bare && defDir.empty()) {
        // A Windows program of its own (write.exe, notepad.exe): open its document here.
        if (tokens.size() < 2)
            return Failure("program not on a mapped drive");
        const std::string document = DosToHost(tokens[1], defDir, how.drives);
        if (document.empty())
            return Failure("document not on a mapped drive");
        result.kind = ItemCommand::Kind::Document;
        result.argv = {how.openProgram, document};
        result.defaultName = BaseName(tokens[1]);
        return result;
    }
    const std::string host = DosToHost(program, defDir, how.drives);
    if (host.empty())
        return Failure("program not on a mapped drive");
    if (!runnable) {
        if (tokens.size() > 1)
            return Failure("a document takes no arguments");
        result.kind = ItemCommand::Kind::Document;
        result.argv = {how.openProgram, host};
        result.defaultName = BaseName(program);
        return result;
    }
    result.kind = ItemCommand::Kind::Program;
    result.argv = {host};
    // An argument with a drive letter is translated, and one that cannot be refuses the item.
    // Others, such as /s or notes.txt, pass unchanged.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (HasDrive(tokens[i])) {
            const std::string arg = DosToHost(tokens[i], defDir, how.drives);
            if (arg.empty())
                return Failure("argument not on a mapped drive");
            result.argv.push_back(arg);
        } else {
            result.argv.push_back(tokens[i]);
        }
    }
    // Without a defDir the program runs in its own directory.
    if (result.workDir.empty())
        result.workDir = HostDirectory(host);
    // A dot is certain here because the extension was exe or com: c:\pixval\pixval.exe gives the
    // caption pixval.
    const std::string base = BaseName(program);
    result.defaultName = base.substr(0, base.rfind('.'));
    return result;
}

} // namespace

ItemCommand TranslateItemCommand(std::string_view cmdLine, std::string_view defDir, const Translation &how)
{
    ItemCommand result = Translate(cmdLine, defDir, how);
    // An Exec line's program name may not hold '=' (the desktop entry rules); its arguments may.
    if (result.ok && !result.argv.empty() && result.argv.front().find('=') != std::string::npos)
        return Failure("a program name may not hold '='");
    return result;
}

} // namespace progman
