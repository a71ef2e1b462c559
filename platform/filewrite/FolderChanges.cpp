/*
 * Keeps one process-wide table, guarded by a mutex, from a folder's device and inode to the
 * modification time last noted, so a folder reached by another path finds the same entry.
 */
#include "filewrite/FolderChanges.h"

#include <map>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace filewrite {
namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Noted {
    std::mutex lock;
    std::map<FolderId, timespec> modified;
};

Noted &Folders()
{
    static Noted folders;
    return folders;
}

} // namespace

bool FolderChangedSinceNoted(int dirFd)
{
    struct stat st {};
    // A folder that cannot be examined counts as changed, so the caller lists it rather than
    // skipping.
    if (::fstat(dirFd, &st) != 0)
        return true;
    Noted &folders = Folders();
    const std::lock_guard<std::mutex> guard(folders.lock);
    const auto it = folders.modified.find({st.st_dev, st.st_ino});
    // An earlier time counts as a change too.
    return it == folders.modified.end() || it->second.tv_sec != st.st_mtim.tv_sec ||
           it->second.tv_nsec != st.st_mtim.tv_nsec;
}

void NoteFolder(int dirFd)
{
    struct stat st {};
    if (::fstat(dirFd, &st) != 0)
        return;
    Noted &folders = Folders();
    const std::lock_guard<std::mutex> guard(folders.lock);
    folders.modified[{st.st_dev, st.st_ino}] = st.st_mtim;
}

} // namespace filewrite
