#pragma once

// How a file is replaced: what happens to a link at its name, when it is synced, its mode.

#include <sys/types.h>

#include <optional>

namespace filewrite {

enum class LinkPolicy {
    // The user's own symbolic link at the name stays a link and the file it names is replaced.
    // A link that names nothing, or that someone else made, is replaced like a file.
    FollowUserLink,
    // Whatever is at the name, a link included, is replaced by the new file; nothing is ever
    // written through a link.
    ReplaceLink,
};

// Which names count as temporary files. Where the user keeps files of their own, only names of
// exactly the form this writer makes; where an earlier version wrote "<name>.tmp<pid>" or other
// "<name>.tmp<pid>-..." names into its own files' folder, those too.
enum class StaleForms { OursOnly, AlsoEarlierForms };

enum class SyncPolicy {
    Always,        // the new contents are on disk before the rename
    WhenReplacing, // only when an old file is replaced; a new file is not waited for
};

struct WriteOptions {
    LinkPolicy links = LinkPolicy::ReplaceLink;
    SyncPolicy sync = SyncPolicy::Always;
    // The new file's permission bits; without them the old file's, or 0666 less the umask for a
    // new file.
    std::optional<mode_t> mode;
    // Execute permission added wherever the file can be read.
    bool executable = false;
    // An old file that may not be written is refused (EACCES), as opening it for writing would
    // be; true replaces it all the same.
    bool replaceReadOnly = false;
    // An old file without write permission for anyone counts as read-only also for a writer who
    // could still write it (root), as a read-only attribute would (unless replaceReadOnly).
    bool refuseMarkedReadOnly = false;
    // Temporary files of this name that a writer killed midway left in the folder are removed
    // first: on the first write into the folder in this process, and later only when something
    // other than this process's own writes has changed the folder.
    std::optional<StaleForms> clearStale;
    // Where no temporary file can be made in the directory but the old file can be written, the
    // old file is rewritten in place instead of the write being refused (never cut short by a
    // full disk, but not safe against a kill).
    bool writeInPlaceWithoutTemporary = false;
    // False: always a named temporary file, even where an unnamed one could be made.
    bool unnamedTemporary = true;
};

} // namespace filewrite
