#pragma once

// A small tmpfs mounted over a folder for its scope, for tests of a disk that fills up. Mounting
// needs the right to (root); a test skips when Mounted() is false and says Error().

#include <string>

class SmallTmpfs {
public:
    // options: the mount's data, e.g. "size=64k" or "size=64k,nr_inodes=2"; flags: MS_* bits.
    SmallTmpfs(const std::string &mountPoint, const std::string &options, unsigned long flags = 0);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool Mounted() const { return m_mounted; }
    // Why the mount failed.
    const char *Error() const;

private:
    std::string m_mountPoint;
    bool m_mounted = false;
    int m_error = 0;
};
