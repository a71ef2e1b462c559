#pragma once

#include <QString>

class QWidget;

// The help engine's one call, as the framework's help commands make it.
//
// HELP_CONTEXT shows the topic whose context number is `data` (commands 0x10000 + command id,
// windows and dialogs 0x20000 + resource id); HELP_INDEX the help file's contents; HELP_HELPONHELP
// the viewer's own instructions; HELP_QUIT closes a running viewer (and starts none).
//
// The request goes to a running `winhelp` viewer on the session bus when there is one, otherwise a
// new viewer is started. The help file is given to the viewer as found beside the program (name
// matched without regard to case); a missing file is reported by the viewer in its window.
// Returns false only when the viewer could neither be reached nor started.
//
// For tests: when the environment variable PIXVAL_WINHELP_LOG names a file, each call is appended
// to it as one line "<command> <data> <help file>" (command and data in hexadecimal, 0x...), and
// no viewer is reached or started.

inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_QUIT = 0x0002;
inline constexpr unsigned HELP_INDEX = 0x0003;
inline constexpr unsigned HELP_HELPONHELP = 0x0004;

inline constexpr unsigned long HID_BASE_COMMAND = 0x10000;
inline constexpr unsigned long HID_BASE_RESOURCE = 0x20000;

bool WinHelp(QWidget *window, const QString &helpFile, unsigned command, unsigned long data);
