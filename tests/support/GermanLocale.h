#pragma once

// A fixture whose tests run with the C library's locale German (de_DE.UTF-8), as Qt sets it from
// a German environment: "%g" then writes "2,5". The locale is made with localedef in a temporary
// directory when the system has none; the tests are skipped when it cannot be had.

#include "tests/support/plain/ScopedEnv.h"
#include "tests/support/plain/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <sys/wait.h>

class GermanLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_dir.IsValid())
            GTEST_SKIP() << "no temporary directory";
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            const std::string command = "localedef -i de_DE -f UTF-8 " + m_dir.File("de_DE.UTF-8") + " >/dev/null 2>&1";
            const int rc = std::system(command.c_str());
            if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) > 1) // 1: warnings only
                GTEST_SKIP() << "localedef not available, German locale not tested";
            m_locPath.emplace("LOCPATH", m_dir.Path());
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
        m_locPath.reset();
    }

private:
    TempDir m_dir{"locale"};
    std::optional<ScopedEnv> m_locPath;
};
