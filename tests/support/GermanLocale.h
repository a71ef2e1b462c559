#pragma once

// A fixture whose tests run with the C library's locale German (de_DE.UTF-8), as Qt sets it from
// a German environment: "%g" then writes "2,5". The locale is made with localedef in a temporary
// directory when the system has none; the tests are skipped when it cannot be had.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

class GermanLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "locale-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            GTEST_SKIP() << "no temporary directory";
        m_dir = pattern;
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            const std::string command = "localedef -i de_DE -f UTF-8 " + m_dir + "/de_DE.UTF-8 >/dev/null 2>&1";
            const int rc = std::system(command.c_str());
            if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) > 1) // 1: warnings only
                GTEST_SKIP() << "localedef not available, German locale not tested";
            setenv("LOCPATH", m_dir.c_str(), 1);
            if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
                GTEST_SKIP() << "German locale could not be made";
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%g", 2.5);
        ASSERT_STREQ(buffer, "2,5") << "the locale is not in effect";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

private:
    std::string m_dir;
};
