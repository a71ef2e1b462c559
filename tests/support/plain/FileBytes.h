#pragma once

// Whole files as bytes, for tests that set up and look at files.

#include <string>

// The file's bytes, empty when it cannot be read.
std::string ReadBytes(const std::string &path);
// Replaces the file's bytes (makes it when missing); false when it could not be written whole.
bool WriteBytes(const std::string &path, const std::string &bytes);
