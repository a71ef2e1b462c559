#pragma once

// Whether a folder has changed since this process last wrote into it: what lets a writer skip
// listing the folder for stale temporary files on every write. Judged by the folder's
// modification time, which every name created, removed or renamed in it moves.

namespace filewrite {

// True when this process has not noted the folder open as `dirFd` yet, or it has changed since.
bool FolderChangedSinceNoted(int dirFd);
// Notes the folder as it is now, after this process's own change to it.
void NoteFolder(int dirFd);

} // namespace filewrite
