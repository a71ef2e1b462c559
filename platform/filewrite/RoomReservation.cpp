/*
 * Asks the file system for the blocks first and, only where it cannot reserve, estimates from its
 * free space; the estimate holds nothing, so another writer can still take that room.
 */
#include "filewrite/RoomReservation.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filewrite {

bool FreeSpaceSuffices(const struct statvfs &fs, off_t allocated, off_t length, bool privileged)
{
    if (fs.f_blocks == 0)
        return true;
    const unsigned long long unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    if (unit == 0)
        return true;
    // Rounded up to whole units: with units of 4096, a length of 5000 needs 8192, and a file
    // already holding 4096 needs one more free block.
    const unsigned long long needed = (static_cast<unsigned long long>(length) + unit - 1) / unit * unit;
    const unsigned long long held = allocated > 0 ? static_cast<unsigned long long>(allocated) : 0;
    if (needed <= held)
        return true;
    const unsigned long long freeBlocks = privileged ? fs.f_bfree : fs.f_bavail;
    return (needed - held) / unit <= freeBlocks;
}

int ReserveRoom(int fd, off_t length)
{
    if (length <= 0)
        return 0;
    // Keeping the size: a reservation that fails half way leaves the file as it was.
    int reserved = 0;
    do
        reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    while (reserved != 0 && errno == EINTR);
    if (reserved == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    struct stat st {};
    struct statvfs fs {};
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &fs) != 0)
        return errno;
    // st_blocks counts units of 512 bytes, whatever the file system's own block size.
    return FreeSpaceSuffices(fs, static_cast<off_t>(st.st_blocks) * 512, length, ::geteuid() == 0) ? 0 : ENOSPC;
}

} // namespace filewrite
