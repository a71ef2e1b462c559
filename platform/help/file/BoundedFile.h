#pragma once

#include <cstddef>
#include <string>

namespace help {

// Whole-file reads that another process cannot turn into an endless read or a hang: only regular
// files, opened without blocking (a FIFO or device is refused, never waited on) and checked on
// the open descriptor, up to a size limit.
class BoundedFile {
public:
    enum class Status { Ok, CannotOpen, NotRegular, TooLarge, ReadError, Outside };
    struct Result {
        Status status = Status::CannotOpen;
        std::string bytes;
    };

    static Result Read(const std::string &path, std::size_t limit);
    // The same, for a file that must lie in `folder` or below once every link is resolved,
    // both in its path and in the file actually opened.
    static Result ReadWithin(const std::string &folder, const std::string &path, std::size_t limit);

    // Both paths fully resolved: `path` is `folder` or lies below it.
    static bool Inside(const std::string &folder, const std::string &path);
};

} // namespace help
