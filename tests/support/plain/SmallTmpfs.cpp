#include "tests/support/plain/SmallTmpfs.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

SmallTmpfs::SmallTmpfs(const std::string &mountPoint, const std::string &options, unsigned long flags)
    : m_mountPoint(mountPoint)
{
    m_mounted = ::mount("tmpfs", m_mountPoint.c_str(), "tmpfs", flags, options.c_str()) == 0;
    m_error = m_mounted ? 0 : errno;
}

SmallTmpfs::~SmallTmpfs()
{
    // Detached, so a file a failed test left open does not keep the mount.
    if (m_mounted)
        ::umount2(m_mountPoint.c_str(), MNT_DETACH);
}

const char *SmallTmpfs::Error() const { return std::strerror(m_error); }
