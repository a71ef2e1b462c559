// Program Manager command texts from any client: the parser must refuse or accept without
// crashing, and whatever it accepts must turn into safe file names and desktop-entry lines.
#include "progman/DesktopEntry.h"
#include "progman/ItemCommand.h"
#include "progman/MenuNames.h"
#include "progman/ProgmanCommand.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    // Unlike assert, this still works when NDEBUG is defined.
    if (!condition)
        std::abort();
}

const dos::DriveMap &Drives()
{
    // Built on the first call and shared by later runs, so the settings are parsed once per
    // process.
    static const dos::DriveMap drives =
        dos::DriveMap::FromSettings("[Drives]\nD=/nonexistent-d\n", "/nonexistent-home");
    return drives;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const progman::ParsedExecute parsed =
        progman::ParseExecute(std::string_view(reinterpret_cast<const char *>(data), size));
    // Exactly one must hold: success with at least one command, or failure with none.
    Check(parsed.ok != parsed.commands.empty());
    Check(parsed.ok || !parsed.error.empty());
    for (const progman::Command &command : parsed.commands) {
        for (const std::string &arg : command.args) {
            Check(arg.find_first_of("\n\r") == std::string::npos);
            const std::string safe = progman::SafeName(arg);
            Check(safe.size() <= 64);
            // With no dot, slash or space in this set, a name cannot leave its folder or split
            // into words.
            Check(safe.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos);
            Check(progman::EscapeValue(arg).find('\n') == std::string::npos);
        }
        if (command.verb == progman::Verb::AddItem) {
            const std::string defDir = command.args.size() > progman::kDefDir ? command.args[progman::kDefDir] : "";
            // The command line is indexed without a size test, so the parser must accept AddItem
            // only when that argument is present; the directory may be missing and becomes empty.
            const progman::ItemCommand item =
                progman::TranslateItemCommand(command.args[progman::kCmdLine], defDir, {Drives(), "winhelp"});
            if (item.ok) {
                const std::string exec = progman::ExecLine(item.argv);
                Check(exec.find('\n') == std::string::npos);
                // The quoting must survive a round trip: reading the line back gives the same
                // arguments.
                Check(progman::ParseExecLine(exec) == item.argv);
            }
        }
    }
    return 0;
}
