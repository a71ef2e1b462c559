#pragma once

// Room on the disk for a file that is rewritten where it stands: taken before the first byte of
// the old contents is overwritten, so that a full disk refuses the write and loses nothing.

#include <sys/statvfs.h>
#include <sys/types.h>

namespace filewrite {

// Reserves the blocks `length` bytes of the file open as `fd` need, without changing its size or
// contents. Where the file system cannot reserve, its free space is compared instead. 0, ENOSPC
// when there is not enough room, or the errno value of another failure.
int ReserveRoom(int fd, off_t length);

// Whether `length` bytes fit in a file that holds `allocated` bytes of blocks now, on a file
// system with the free space `fs` reports; a privileged writer may use the reserved blocks too.
// A file system that reports no sizes at all is taken to have room.
bool FreeSpaceSuffices(const struct statvfs &fs, off_t allocated, off_t length, bool privileged);

} // namespace filewrite
