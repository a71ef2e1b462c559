#pragma once

// Replacing a file so that it is never left half written: the new contents go to a temporary
// file in the target's own directory, made exclusively and never through a link, every write
// checked; it is synced, given its mode, closed and only then renamed over the name. On any
// failure the temporary file is removed and the old file is exactly as it was. Where the file
// system allows it the temporary file has no name until it is complete, so that not even a
// writer killed midway leaves one behind.
//
// Where the directory takes no new file and the caller allows it, the old file is rewritten where
// it stands instead: the new contents are held until the commit, the room for them is reserved
// first (a full disk refuses the write with the old file untouched), then they are written,
// synced and the file cut to their length. A writer killed during that commit leaves a mixture:
// only a second file could prevent it.
//
// Results are 0 or the errno value of the first failure, for the caller's own report.

#include "filewrite/WriteOptions.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace filewrite {

class AtomicFile {
public:
    AtomicFile() = default;
    // Discards contents not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Starts the new contents of `path`. A directory or other non-regular file at the name is
    // refused (EISDIR, EINVAL).
    int Begin(const std::string &path, const WriteOptions &options = {});
    // Appends; after a failure every later call gives the same error.
    int Write(const void *data, std::size_t size);
    // Puts the new contents in place. The file is closed either way.
    int Commit();
    // Drops the new contents; the old file stays.
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    // The file that is replaced: `path`, or what the user's link names.
    const std::string &TargetPath() const { return m_target; }
    // Whether the old file itself is being rewritten (writeInPlaceWithoutTemporary).
    bool InPlace() const { return m_inPlace; }

private:
    int Fail(int error);
    int CommitInPlace();
    int FlushBuffer();
    int WriteOut(const char *data, std::size_t size);
    bool WillSync() const;
    // Opens the target's folder and looks at what is at its name, following the user's link as
    // the policy says; 0 or why the name cannot be reached.
    int OpenTarget(const std::string &path, struct stat &old, bool &exists);
    // Whether an old file is replaced; 0 or why the name cannot be written.
    int InspectOldFile(const struct stat &old);
    int CreateTemporary();
    int NameUnnamedTemporary();
    void CloseDirectory();

    WriteOptions m_options;
    std::string m_target;
    std::string m_base;     // the target's name in its directory
    std::string m_tempName; // empty while the temporary file has no name
    int m_dirFd = -1;
    int m_fd = -1;
    int m_error = 0;
    bool m_replacing = false;
    bool m_inPlace = false;
    bool m_oldWritable = false; // checked already
    mode_t m_mode = 0;
    off_t m_oldSize = 0; // of the file rewritten in place
    off_t m_written = 0;
    off_t m_writtenBack = 0; // written out to the disk up to here
    std::vector<char> m_buffer;
};

// The whole of `contents` as the new file at `path`.
int WriteWholeFile(const std::string &path, std::string_view contents, const WriteOptions &options = {});

} // namespace filewrite
