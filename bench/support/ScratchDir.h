#pragma once

// The benchmarks' name for a fresh directory for their files, removed with everything in it.

#include "tests/support/plain/TempDir.h"

using ScratchDir = TempDir;
