#pragma once

// Custom-control hosting: enabling it, loading and unloading control modules ("grid.vbx"), and
// the ids of the event names a program handles.

#include <QString>
#include <QStringList>

// Loading results: a value above 32 is the module's handle, 32 or less the reason of a failure.
inline constexpr unsigned VBX_LOAD_FILE_NOT_FOUND = 2;
inline constexpr unsigned VBX_LOAD_INVALID_FORMAT = 11; // exists, but not a loadable module
inline constexpr unsigned VBX_LOAD_NO_ENTRY_POINT = 20; // loadable, but not a control module

// Registers the hosting's control factory with the dialog templates ("VBControl" custom
// controls). Safe to call more than once.
bool EnableVBX();

// Finds `fileName` (a bare name is looked for along VBXSearchDirectories, without regard to
// case; a name with a directory is taken as it stands), loads it by absolute path and checks its
// entry point. Loading the same file again counts one more reference.
unsigned LoadVBXFile(const QString &fileName);
// Drops one reference of a loaded module; false when it is not loaded. The module's code stays
// mapped: its controls may still be alive.
bool UnloadVBXFile(const QString &fileName);

// The id of an event name ("DBLCLICK"), the same id for the same name (case blind); ids start at
// 0xB000 and are never 0.
unsigned AfxRegisterVBEvent(const char *eventName);
// 0 when the name was never registered.
unsigned VBXRegisteredEventId(const char *eventName);

// Where a bare module name is looked for, in order: the program's directory, the installed
// library directory of this system, the standard library directories, each directory of PATH.
QStringList VBXSearchDirectories();
// The absolute path of the first file named `fileName` (case blind) in `directories`; empty
// when there is none.
QString VBXFindFile(const QString &fileName, const QStringList &directories);

// Twips (1/1440 inch) and pixels at the resolution that the control modules use too.
int VBXLogPixels(bool vertical);
int VBXPixelsToTwips(int pixels, bool vertical);
int VBXTwipsToPixels(int twips, bool vertical);
