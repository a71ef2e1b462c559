#pragma once

// The dos tests' temporary tree: a TempDir named by its root, with paths relative to it; a tree
// that cannot be made fails the test.

#include "tests/support/plain/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class TempTree : public TempDir {
public:
    TempTree() : TempDir("dos") { EXPECT_TRUE(IsValid()) << "mkdtemp failed"; }

    const std::string &Root() const { return TempDir::Path(); }
    std::string Path(const std::string &rel) const { return File(rel); }
};
