/*
 * Runs the help viewer as a separate process and talks to it over a private D-Bus session bus. The
 * suite starts the bus daemon and sets its address in the environment before the first use of
 * sessionBus(), because Qt opens that connection once and keeps it. The tests then send commands,
 * through WinHelp or as direct Show calls, and read ShownTopic back to see what the viewer made of
 * them. Each test ends by making its viewer quit, so the next one finds the service name free.
 */
#include "help/WinHelp.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace {

// A session bus of the test's own, so the viewer's well-known name is ours alone.
class HelpViewerBus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_daemon = new QProcess;
        // With --nofork the daemon stays the direct child of this QProcess, so that kill() in the
        // teardown reaches it.
        s_daemon->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        ASSERT_TRUE(s_daemon->waitForStarted());
        ASSERT_TRUE(s_daemon->waitForReadyRead(5000));
        // The printed line ends in a newline, which must not become part of the address.
        const QByteArray address = s_daemon->readLine().trimmed();
        s_address.emplace("DBUS_SESSION_BUS_ADDRESS", address.toStdString());
        // The build's own programs come first, ahead of any installed under the same name.
        s_path.emplace("PATH", PIXVAL_BIN_DIR ":" + qgetenv("PATH").toStdString());
    }
    static void TearDownTestSuite()
    {
        WinHelp(nullptr, QString(), HELP_QUIT, 0); // never leave a viewer behind on a bus that goes away
        s_daemon->kill();
        s_daemon->waitForFinished();
        delete s_daemon;
        s_path.reset();
        s_address.reset();
    }
    static QProcess *s_daemon;
    // Optional because the address is known only once the daemon has printed it, and because the
    // teardown must end both before the program exits.
    static inline std::optional<ScopedEnv> s_address, s_path;
};
QProcess *HelpViewerBus::s_daemon = nullptr;

// The viewer is a process of its own: on a busy machine its answer may take seconds.
constexpr int kAnswerTimeoutMs = 30000;

// Gives an empty string on an error reply, such as the one the bus sends while nobody owns the
// viewer's name, so it can be polled before the viewer is up.
QString ShownTopic()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.pixval.WinHelp"), QStringLiteral("/org/pixval/WinHelp"),
                                       QStringLiteral("org.pixval.WinHelp"), QStringLiteral("ShownTopic"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

// Returns the last topic seen even when time runs out, so a failed comparison prints what the
// viewer showed instead. The deadline is checked only between calls; a single slow call can
// outlast it.
QString WaitForTopic(const QString &wanted)
{
    QDeadlineTimer deadline(15000);
    QString shown;
    while (!deadline.hasExpired()) {
        shown = ShownTopic();
        if (shown == wanted)
            break;
        QThread::msleep(50);
    }
    return shown;
}

// The bus daemon answers this, not the viewer, so a viewer that is busy or shutting down cannot
// block it.
bool ViewerRunning()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.pixval.WinHelp"));
}

} // namespace

TEST_F(HelpViewerBus, WinHelpStartsOneViewerReusesItAndQuitsIt)
{
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const QString file = QStringLiteral(PIXVAL_TEST_DATA_DIR "/sample.hlp");
    // Quitting with no viewer running succeeds with nothing to do, and the named file need not
    // exist.
    EXPECT_TRUE(WinHelp(nullptr, QStringLiteral("quit-when-none-runs.hlp"), HELP_QUIT, 0));
    EXPECT_FALSE(ViewerRunning()) << "HELP_QUIT started a viewer";

    ASSERT_TRUE(WinHelp(nullptr, file, HELP_CONTEXT, 0x1e100));
    // The viewer is only just starting in its own process, so the topic has to be polled for.
    EXPECT_EQ(WaitForTopic(QStringLiteral("0x1e100")), QStringLiteral("0x1e100"));

    // The second call is answered by the running viewer, synchronously.
    ASSERT_TRUE(WinHelp(nullptr, file, HELP_INDEX, 0));
    EXPECT_EQ(ShownTopic(), QStringLiteral("contents"));

    ASSERT_TRUE(WinHelp(nullptr, file, HELP_QUIT, 0));
    // The name leaves the bus some time after the quit request is answered, so its going is
    // awaited for up to 10 seconds.
    QDeadlineTimer deadline(10000);
    while (ViewerRunning() && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_FALSE(ViewerRunning()) << "the viewer did not quit";
}

namespace {

// The parameter types fix the D-Bus signature of the call: a string, a 32-bit and a 64-bit
// unsigned number. Streaming constants such as HELP_INDEX directly could send other types, which
// would not match the method.
QDBusMessage Show(const QString &file, uint command, qulonglong data)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.pixval.WinHelp"), QStringLiteral("/org/pixval/WinHelp"),
                                       QStringLiteral("org.pixval.WinHelp"), QStringLiteral("Show"));
    call << file << command << data;
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kAnswerTimeoutMs);
}

// An error reply, a timeout and an answer of false all count as not answered.
bool Answered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

} // namespace

TEST_F(HelpViewerBus, AViewerAskedForADeviceReportsItMissingAndKeepsAnswering)
{
    QProcess viewer;
    // Starts from the current environment because that carries the private bus address; only the
    // child gets the offscreen platform.
    viewer.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }());
    viewer.start(QStringLiteral(PIXVAL_BIN_DIR "/winhelp"), {QStringLiteral("/dev/zero")});
    ASSERT_TRUE(viewer.waitForStarted());
    EXPECT_EQ(WaitForTopic(QStringLiteral("missing-file")), QStringLiteral("missing-file"));

    // Show still answers true for a file that cannot be used: the failure appears as the topic
    // shown, not as an error of the call.
    EXPECT_TRUE(Answered(Show(QStringLiteral("/dev/zero"), HELP_INDEX, 0)));
    EXPECT_EQ(ShownTopic(), QStringLiteral("missing-file"));
    const QString sample = QStringLiteral(PIXVAL_TEST_DATA_DIR "/sample.hlp");
    EXPECT_TRUE(Answered(Show(sample, HELP_INDEX, 0)));
    EXPECT_EQ(ShownTopic(), QStringLiteral("contents"));
    // The sample, shown just before, has topic 0x1e100, so a viewer that kept the old file would
    // show that topic here.
    EXPECT_TRUE(Answered(Show(QStringLiteral("/dev/zero"), HELP_CONTEXT, 0x1e100)));
    EXPECT_EQ(ShownTopic(), QStringLiteral("missing-file"));
    EXPECT_EQ(viewer.state(), QProcess::Running);

    EXPECT_TRUE(Answered(Show(QString(), HELP_QUIT, 0)));
    // A viewer that ignores the quit is killed after 10 seconds, which makes its exit status a
    // crash and fails the last check instead of hanging the test.
    if (!viewer.waitForFinished(10000))
        viewer.kill();
    viewer.waitForFinished();
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
}
