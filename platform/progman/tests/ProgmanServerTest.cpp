/*
 * Drives the real progman process over DDE. SetUp starts a private bus, points this process at it
 * and then opens a DDE client; the first Send makes the bus start progman, which keeps its session
 * across the later conversations. Results are read from the temporary home and from the DDE error
 * code. TearDown ends progman before the client and the bus go.
 */
#include "MenuFixture.h"

#include "dde/Ddeml.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <optional>

using namespace progman_test;

namespace {

// The client needs a callback for DdeInitialize but has nothing to answer.
HDDEDATA NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return nullptr; }

// A private session bus whose activation directory holds the built progman's service file, so
// the first connect to PROGMAN starts progman with the test's XDG directories.
class ProgmanServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path config = t.root / "bus.conf";
        WriteText(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>session</type><listen>unix:tmpdir=" +
                              t.root.string() +
                              "</listen>"
                              "<servicedir>" PIXVAL_BIN_DIR "/../test-services</servicedir>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // The bus passes its environment on to the programs it starts, so these variables reach
        // progman through the daemon and keep it inside the temporary home.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(t.home.string()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(t.dataHome.string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(t.configHome.string()));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The address is printed on standard output, where SetUp reads it. Without --nofork the
        // daemon could detach, and m_daemon.kill() would miss it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                        QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        // The address must be in place before DdeInitialize and before the first use of
        // QDBusConnection::sessionBus(), which keeps the connection it opens.
        m_busAddress.emplace("DBUS_SESSION_BUS_ADDRESS", m_daemon.readLine().trimmed().toStdString());
        ASSERT_EQ(DdeInitialize(&m_instance, NoCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        m_service = DdeCreateStringHandle(m_instance, "PROGMAN", CP_WINANSI);
    }

    void TearDown() override
    {
        // Progman is a child of the bus, not of this test, so it has to be asked to end.
        if (ProgmanRunning())
            Send("[ExitProgman(0)]"); // never leave it behind on a bus that goes away
        DdeFreeStringHandle(m_instance, m_service);
        DdeUninitialize(m_instance);
        m_daemon.kill();
        m_daemon.waitForFinished();
        m_busAddress.reset();
    }

    // One conversation per command, as the installer holds them. The wait for the answer is
    // generous: progman runs as its own process and a loaded machine may keep it from answering
    // within the installer's second; whether it answers yes or no is what is tested here.
    bool Send(const std::string &text)
    {
        m_lastError = DMLERR_NO_CONV_ESTABLISHED;
        // The service name is also the topic; progman turns down a conversation on any other
        // topic.
        HCONV conv = DdeConnect(m_instance, m_service, m_service, nullptr);
        if (!conv)
            return false;
        DWORD result = 0;
        // The size includes the closing NUL, which the parser accepts at the end of the text.
        const HDDEDATA ack = DdeClientTransaction(reinterpret_cast<const unsigned char *>(text.c_str()),
                                                  static_cast<DWORD>(text.size() + 1), conv, nullptr, CF_TEXT,
                                                  XTYP_EXECUTE, kAnswerTimeoutMs, &result);
        // A refusal and a timeout both give a null answer, so the error code is needed to tell
        // them apart. It is read before DdeDisconnect, which could change it.
        m_lastError = ack ? DMLERR_NO_ERROR : DdeGetLastError(m_instance);
        DdeDisconnect(conv);
        return ack != nullptr;
    }

    static constexpr DWORD kAnswerTimeoutMs = 30000;

    static bool ProgmanRunning()
    {
        // Asking the bus who owns the name does not start progman, as a call to the name would.
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.pixval.Dde.PROGMAN"));
    }

    TempHome t;
    QProcess m_daemon;
    // Optional because the address is not known until the daemon has printed it.
    std::optional<ScopedEnv> m_busAddress;
    DWORD m_instance = 0;
    HSZ m_service = nullptr;
    UINT m_lastError = DMLERR_NO_ERROR;
};

} // namespace

TEST_F(ProgmanServerTest, ActivatedProgmanCarriesOutTheInstallerCommandsAndRefusesHostileOnes)
{
    // The group made in the first conversation must still be active in the next ones, or the
    // AddItem commands would be refused.
    for (const std::string &command : InstallerCommands())
        EXPECT_TRUE(Send(command)) << command;
    // Progman prefers the winhelp beside its own executable, hence this path.
    for (const ExpectedItem &item : ExpectedInstallerItems(t, PIXVAL_BIN_DIR "/winhelp")) {
        const auto keys = EntryKeys(t.Applications() / item.file);
        // Stops here when the key is missing, since at() would throw.
        ASSERT_TRUE(keys.count("Exec")) << item.file;
        EXPECT_EQ(progman::ParseExecLine(keys.at("Exec")), item.argv) << item.file;
    }

    const auto before = Snapshot(t.root / "data");
    // The third string opens with a valid DeleteGroup; the snapshot shows that it was not carried
    // out ahead of the broken part.
    for (const char *hostile :
         {"[CreateGroup(x\n[Desktop Entry])]", "[AddItem(c:\\pixval\\readme.txt,\"a)]",
          "[DeleteGroup(Pixval)][DeleteItem(]", "[AddItem(\"c:\\pixval\\pixval.exe\" z:\\etc\\passwd,ok)",
          "[AddItem(c:\\pixval\\a=b.exe,X)]"}) {
        EXPECT_FALSE(Send(hostile)) << hostile;
        EXPECT_EQ(m_lastError, DMLERR_NOTPROCESSED) << hostile << ": refused, not left unanswered";
    }
    EXPECT_EQ(Snapshot(t.root / "data"), before);

    EXPECT_TRUE(Send("[ExitProgman(0)]"));
    // The answer arrives before progman ends: it leaves on the disconnect or two seconds after the
    // command. Five seconds cover both.
    QDeadlineTimer deadline(5000);
    while (ProgmanRunning() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(ProgmanRunning()) << "ExitProgman did not end progman";
}
