#pragma once

// Names of the temporary files beside a file being replaced: "<name>.tmp<pid>-<random>", so that
// nobody can plant anything at the name beforehand, and a file left by a writer that is gone can
// be told from one a running writer still uses.

#include "filewrite/WriteOptions.h"

#include <string>
#include <string_view>

namespace filewrite {

// A fresh name for a temporary file of `base` (a file name without directory), of at most 255
// bytes.
std::string TemporaryName(std::string_view base);

// Whether `name` is a temporary file of `base` whose writer no longer runs.
bool IsStaleTemporary(std::string_view base, std::string_view name, StaleForms forms);

// Removes the stale temporary files beside the file `path` names (its link followed as the
// policy says). Best effort: what cannot be removed stays.
void RemoveStaleTemporaries(const std::string &path, LinkPolicy links, StaleForms forms);
// The same in the directory open as `dirFd`, for the file named `base` there.
void RemoveStaleTemporariesIn(int dirFd, std::string_view base, StaleForms forms);

// The random part of the names; tests replace it to plant files at the names that will be tried.
using RandomPartSource = std::string (*)();
// Installs `source` (nullptr: the system's random numbers) and gives the one it replaces.
RandomPartSource SetRandomPartSource(RandomPartSource source);

} // namespace filewrite
