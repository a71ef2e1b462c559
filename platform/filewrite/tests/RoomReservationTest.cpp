/*
 * Checks the decision whether a text fits, against statvfs values filled in by hand, so that the
 * outcome does not depend on the disk of the machine running the tests.
 */
#include "filewrite/RoomReservation.h"

#include <gtest/gtest.h>

using filewrite::FreeSpaceSuffices;

namespace {

// The block size stays at 4096 while the fragment size varies. The rows with 1024 therefore fail
// if the wrong unit is used: 4 fragments hold 4096 bytes, 3 only 3072.
struct statvfs FileSystem(unsigned long fragment, fsblkcnt_t blocks, fsblkcnt_t freeBlocks, fsblkcnt_t available)
{
    struct statvfs fs {};
    fs.f_bsize = 4096;
    fs.f_frsize = fragment;
    fs.f_blocks = blocks;
    fs.f_bfree = freeBlocks;
    fs.f_bavail = available;
    return fs;
}

} // namespace

// Where the file system cannot reserve, its free space decides: in its own block unit, counting
// the blocks the old file already holds, and the reserved blocks only for a privileged writer.
TEST(RoomReservation, FreeSpaceDecidesWhereNothingCanBeReserved)
{
    struct Case {
        const char *what;
        struct statvfs fs;
        // Bytes, like the length. Eight blocks already held and two free ones give 10 * 4096 =
        // 40960 bytes, so that length fits and one byte more does not.
        off_t allocated;
        off_t length;
        bool privileged;
        bool fits;
    };
    const Case cases[] = {
        {"fits in the free blocks", FileSystem(4096, 100, 10, 10), 0, 40960, false, true},
        {"one byte more than the free blocks", FileSystem(4096, 100, 10, 10), 0, 40961, false, false},
        {"the old file's blocks are reused", FileSystem(4096, 100, 2, 2), 8 * 4096, 10 * 4096, false, true},
        {"the old file's blocks are not enough", FileSystem(4096, 100, 2, 2), 8 * 4096, 10 * 4096 + 1, false, false},
        {"a shorter text needs no free block", FileSystem(4096, 100, 0, 0), 8 * 4096, 100, false, true},
        {"reserved blocks are not the user's", FileSystem(4096, 100, 10, 0), 0, 4096, false, false},
        {"reserved blocks are root's", FileSystem(4096, 100, 10, 0), 0, 4096, true, true},
        {"counted in fragments, not blocks", FileSystem(1024, 100, 4, 4), 0, 4096, false, true},
        {"fragments too few", FileSystem(1024, 100, 3, 3), 0, 4096, false, false},
        {"a file system that reports no sizes", FileSystem(4096, 0, 0, 0), 0, 1 << 20, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FreeSpaceSuffices(c.fs, c.allocated, c.length, c.privileged), c.fits);
    }
}
