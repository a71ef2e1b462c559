#pragma once
// The Program Manager group: seven commands, each in a conversation of its own with the
// PROGMAN service.
#include "InstallForm.h"

#include "dde/Ddeml.h"

#include <QByteArray>
#include <QString>
#include <vector>

inline constexpr DWORD kProgmanTimeoutMs = 1000;

// The command texts for target directory dir (ending in a backslash), in the order sent, without
// their terminating NUL. An argument holding a comma, a parenthesis or a bracket is put in
// double quotes.
std::vector<QByteArray> ProgmanCommands(const QString &dir);
// Whether a directory can be named in those commands at all (no double quote, no blank, no
// control character, nothing outside the Windows ANSI characters).
bool CanNameInProgmanCommand(const QString &dir);

// Appends a backslash to m_destPath when it has none and sends the seven commands; false only
// when the DDE library cannot be initialised.
bool CreateProgramGroup(InstallForm &form);
// One connect-execute-disconnect round; true when the command was acknowledged.
bool ExecuteProgmanCommand(DWORD instance, const QByteArray &text);
HDDEDATA ProgmanDdeCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, DWORD data1,
                            DWORD data2);
