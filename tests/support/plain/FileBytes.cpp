/*
 * Reads and writes whole files in binary mode, so that no byte is translated.
 */
#include "tests/support/plain/FileBytes.h"

#include <fstream>
#include <sstream>

std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

bool WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so an error that shows only then still reaches fail().
    out.close();
    return !out.fail();
}
