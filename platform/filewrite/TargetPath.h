#pragma once

// Which file a write to a path replaces, under a link policy.

#include "filewrite/WriteOptions.h"

#include <string>

namespace filewrite {

// `path` itself, or, for FollowUserLink and a symbolic link of the user's own that names an
// existing file, the file it names (all links resolved).
std::string ResolveTarget(const std::string &path, LinkPolicy links);

// The directory part and the name of a path: "a/b" -> "a", "b"; "b" -> ".", "b"; "/b" -> "/", "b".
std::string DirectoryOf(const std::string &path);
std::string NameOf(const std::string &path);

} // namespace filewrite
