#pragma once
// A user with a temporary home (C:), a second drive D: and an empty configuration, the DOS layer
// made anew for them and the working directory in the home; a form that records its status line.
#include "InstallForm.h"

#include "dos/DosRuntime.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

using Entries = std::set<std::string>;

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            *os << c;
        else
            *os << "\\x"
                << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
    }
    *os << '"';
}

class RecordingForm : public InstallForm {
public:
    void SetStatusText(const QString &text) override { statusTexts << text; }
    QStringList statusTexts;
};

class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && data.isValid() && config.isValid());
        m_oldCwd = std::filesystem::current_path();
        m_homeEnv.emplace("HOME", Local(home.path()));
        m_configEnv.emplace("XDG_CONFIG_HOME", Local(config.path()));
        WriteDrives("D=" + data.path() + "\n");
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldCwd);
        dos::ResetRuntime();
        m_configEnv.reset();
        m_homeEnv.reset();
    }
    // Extra lines of the "Drives" section; the DOS layer starts anew in the home directory.
    void WriteDrives(const QString &lines)
    {
        QDir().mkpath(config.path() + "/pixval");
        QFile ini(config.path() + "/pixval/drives.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Drives]\n" + lines).toUtf8());
        ini.close();
        std::filesystem::current_path(Local(home.path()));
        dos::ResetRuntime();
    }
    static std::string Local(const QString &s) { return s.toStdString(); }
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every directory and file under root, relative, "/" between names.
    static std::set<std::string> Tree(const QString &root)
    {
        std::set<std::string> entries;
        for (const auto &e : std::filesystem::recursive_directory_iterator(Local(root)))
            entries.insert(std::filesystem::relative(e.path(), Local(root)).string());
        return entries;
    }
    // The six files in dir, each with its own bytes.
    static void MakeInstallationSet(const QString &dir, const QStringList &skip = {})
    {
        for (const char *name : {"pixval.exe", "pixval.hlp", "pixval.wri", "readme.txt", "license.wri", "register.txt"})
            if (!skip.contains(name))
                WriteFile(dir + "/" + name, QByteArray("bytes of ") + name);
    }

    QTemporaryDir home;
    QTemporaryDir data;
    QTemporaryDir config;

private:
    std::filesystem::path m_oldCwd;
    std::optional<ScopedEnv> m_homeEnv, m_configEnv;
};
