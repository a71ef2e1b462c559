/*
 * Base class for tests that work on real files. SetUp takes the path of a scratch directory and
 * fixes the umask at 022, so that expected modes such as 0644 do not depend on the environment,
 * and TearDown restores the umask.
 */
#pragma once

// A fresh directory per test and small helpers to look at what is in it.

#include "tests/support/plain/FileBytes.h"
#include "tests/support/plain/TempDir.h"

#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

class FileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.IsValid());
        m_dir = m_scratch.Path();
        m_umask = ::umask(022);
    }
    void TearDown() override { ::umask(m_umask); }

    std::string Path(const std::string &name) const { return m_dir + "/" + name; }

    // The explicit chmod makes the mode exact whatever the umask is. A failed assertion here
    // leaves only Put, not the calling test.
    static void Put(const std::string &path, const std::string &text, mode_t mode = 0644)
    {
        WriteBytes(path, text);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static std::string Read(const std::string &path) { return ReadBytes(path); }
    // Follows links. The mask keeps the setuid, setgid and sticky bits, and a failed stat gives a
    // value that equals no real mode.
    static mode_t ModeOf(const std::string &path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }
    static bool IsLink(const std::string &path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    // Does not follow links, so a dangling link counts as existing.
    static bool Exists(const std::string &path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }
    static std::set<std::string> Names(const std::string &dir)
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_dir;

private:
    TempDir m_scratch{"filewrite"};
    mode_t m_umask = 022;
};
