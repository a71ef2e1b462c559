/*
 * Plays the client and server halves of the DDE library against each other over a private bus, and
 * checks the name and code page conversions, which need no bus. The bus tests create the bus
 * first, then the server, then any client, so destruction runs the other way and both ends are
 * released while the daemon still runs. Raw D-Bus connections act as further peers where a test
 * needs one outside the library's client half. Servers run on their own threads, so their events
 * are read through locked copies.
 */
#include "dde/Cp1252.h"
#include "dde/Ddeml.h"
#include "dde/testing/DdeTesting.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using dde::testing::PrivateBus;
using dde::testing::RecordingServer;
using dde::testing::SilentServer;

namespace {

HDDEDATA NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return nullptr; }

// A client instance with its PROGMAN string handle, released at the end.
struct Client {
    // Keeps the error for the test to check, because gtest's fatal assertions cannot be used in a
    // constructor.
    Client()
    {
        error = DdeInitialize(&instance, &NoCallback, APPCMD_CLIENTONLY, 0);
        if (error == DMLERR_NO_ERROR)
            progman = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    }
    ~Client()
    {
        // A failed DdeInitialize leaves instance at 0, and then there is nothing to release.
        if (instance) {
            DdeFreeStringHandle(instance, progman);
            DdeUninitialize(instance);
        }
    }
    // The wait is generous unless a test is about the time-out: a loaded machine may keep the
    // server from answering within a second.
    HDDEDATA Execute(HCONV conv, const QByteArray &bytes, DWORD *result = nullptr, DWORD timeout = 30000)
    {
        return DdeClientTransaction(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                    static_cast<DWORD>(bytes.size()), conv, nullptr, CF_TEXT, XTYP_EXECUTE, timeout,
                                    result);
    }
    DWORD instance = 0;
    UINT error = 0;
    HSZ progman = nullptr;
};

} // namespace

TEST(Ddeml, ServiceBusNames)
{
    EXPECT_EQ(dde::ServiceBusName("PROGMAN"), "org.pixval.Dde.PROGMAN");
    EXPECT_EQ(dde::ServiceBusName("Win Help"), "org.pixval.Dde.Win_20Help");
    // The underscore is escaped too, since it introduces an escape: '_' is 5F, '.' is 2E and '-'
    // is 2D. Left alone, it would let "a_20b" and "a b" share one bus name.
    EXPECT_EQ(dde::ServiceBusName("a_b.c-1"), "org.pixval.Dde.a_5Fb_2Ec_2D1");
    EXPECT_EQ(dde::ServiceBusName("1x"), "org.pixval.Dde._31x"); // an element starts with no digit
    // The escape is made from the ANSI byte E9, not from the two bytes that UTF-8 would use.
    EXPECT_EQ(dde::ServiceBusName("caf\xe9"), "org.pixval.Dde.caf_E9");
    // Byte 0x81 has no character of its own in code page 1252; it maps to U+0081 so that it
    // survives the round trip.
    EXPECT_EQ(dde::FromAnsi("\x80\xe9\x81"), QString::fromUtf8("\u20ac\u00e9\u0081"));
    EXPECT_EQ(dde::ToAnsi(QString::fromUtf8("\u20ac\u00e9\u0081\u4e00")), QByteArray("\x80\xe9\x81?"));
}

// Every byte has one character and comes back from it; characters outside the code page are '?'.
TEST(Ddeml, Cp1252MapsEveryByteBothWays)
{
    // The samples from 0x80 to 0x9f lie where the code page departs from Latin-1; 0x41, 0xa0 and
    // 0xff keep their number as the code point.
    const std::pair<unsigned char, char16_t> known[] = {
        {0x41, u'A'},      {0x80, u'\u20ac'}, {0x8a, u'\u0160'}, {0x81, u'\u0081'},
        {0x9f, u'\u0178'}, {0xa0, u'\u00a0'}, {0xff, u'\u00ff'},
    };
    for (const auto &[byte, codePoint] : known)
        EXPECT_EQ(dde::Cp1252ToUnicode(byte), codePoint) << int(byte);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        const char16_t codePoint = dde::Cp1252ToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(static_cast<unsigned char>(dde::UnicodeToCp1252(codePoint)), b);
    }
    // All three have a low byte of 0, so a conversion that merely cut off the high byte would give
    // NUL and not '?'.
    for (const char16_t outside : {u'\u0100', u'\u4e00', u'\u2000'})
        EXPECT_EQ(dde::UnicodeToCp1252(outside), '?');
}

TEST(Ddeml, ExecutesReachTheServerByteForByteInTheirConversations)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    RecordingServer server("PROGMAN");
    ASSERT_TRUE(server.Begin());
    Client client;
    ASSERT_EQ(client.error, DMLERR_NO_ERROR);

    // The command is 21 characters long; a size of 22 takes in the literal's NUL.
    const QByteArray first("[CreateGroup(Pixval)]", 22);                                // with its terminating NUL
    static const char secondText[] = "[AddItem(c:\\caf\xe9\\pixval.exe,Pixval)]\0tail"; // a NUL inside
    // sizeof counts the NUL inside, the tail and the terminator, where a conversion by strlen
    // would stop before "tail".
    const QByteArray second(secondText, sizeof secondText);                             // and at the end
    for (const QByteArray &bytes : {first, second}) {
        HCONV conv = DdeConnect(client.instance, client.progman, client.progman, nullptr);
        ASSERT_NE(conv, nullptr);
        DWORD result = 0;
        EXPECT_NE(client.Execute(conv, bytes, &result), nullptr);
        EXPECT_EQ(result, DDE_FACK);
        EXPECT_TRUE(DdeDisconnect(conv));
    }
    // Read without waiting, so the test also relies on the server having recorded the disconnect
    // by the time DdeDisconnect returns.
    const auto events = server.Events();
    // Two conversations of connect, execute and disconnect; the indexes below follow that order,
    // with the second starting at 3.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, "connect PROGMAN");
    EXPECT_EQ(events[1].data, first);
    EXPECT_EQ(events[2].kind, "disconnect");
    EXPECT_EQ(events[3].kind, "connect PROGMAN");
    EXPECT_EQ(events[4].data, second);
    EXPECT_EQ(events[5].kind, "disconnect");

    // the name is the server's: a second server of the same service is refused
    DWORD other = 0;
    // Initialized as a full server, so that the refusal below comes from the name being taken and
    // not from a client-only instance.
    ASSERT_EQ(DdeInitialize(&other, &NoCallback, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
    HSZ name = DdeCreateStringHandle(other, "PROGMAN", CP_WINANSI);
    EXPECT_EQ(DdeNameService(other, name, nullptr, DNS_REGISTER), nullptr);
    // and a client-only instance serves nothing
    EXPECT_EQ(DdeNameService(client.instance, client.progman, nullptr, DNS_REGISTER), nullptr);
    DdeUninitialize(other);
}

TEST(Ddeml, RefusedExecutesAndStrangersInAConversation)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    RecordingServer server("PROGMAN", /*acknowledge=*/false);
    ASSERT_TRUE(server.Begin());
    Client client;
    HCONV conv = DdeConnect(client.instance, client.progman, client.progman, nullptr);
    ASSERT_NE(conv, nullptr);
    // Starts at 1 so that the check for 0 shows the transaction wrote it.
    DWORD result = 1;
    EXPECT_EQ(client.Execute(conv, QByteArray("[Bad]", 6), &result), nullptr);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NOTPROCESSED);

    // another peer cannot speak in this conversation, even knowing its number (1, the first)
    QDBusConnection stranger = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("stranger"));
    // Built by hand because the library's client half would only send on a conversation of its
    // own.
    QDBusMessage call = QDBusMessage::createMethodCall(dde::ServiceBusName("PROGMAN"), dde::kObjectPath,
                                                       dde::kInterface, QStringLiteral("Execute"));
    call << QVariant::fromValue(quint64(1)) << QByteArray("[Evil]", 7);
    // Blocking here is possible because the server answers from the event loop of its own thread.
    const QDBusMessage reply = stranger.call(call, QDBus::Block, 5000);
    // The stranger gets an ordinary reply holding false, not a D-Bus error.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(reply.arguments().value(0).toBool());
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    EXPECT_TRUE(DdeDisconnect(conv));
    // One execute only: the stranger's command did not reach the server's callback.
    ASSERT_EQ(server.Executes().size(), 1u);
    EXPECT_EQ(server.Executes()[0], QByteArray("[Bad]", 6));
}

TEST(Ddeml, APeerThatLeavesTheBusEndsItsConversations)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    RecordingServer server("PROGMAN");
    ASSERT_TRUE(server.Begin());
    {
        // The peer never calls Disconnect. This scope drops its handle, so that
        // disconnectFromBus() below really closes the connection and the server has just the
        // vanished peer to go by.
        QDBusConnection peer = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("leaving"));
        QDBusMessage call = QDBusMessage::createMethodCall(dde::ServiceBusName("PROGMAN"), dde::kObjectPath,
                                                           dde::kInterface, QStringLiteral("Connect"));
        call << QStringLiteral("PROGMAN");
        const QDBusMessage reply = peer.call(call, QDBus::Block, 5000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
        EXPECT_NE(reply.arguments().value(0).toULongLong(), 0u);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("leaving"));
    QElapsedTimer timer;
    timer.start();
    // No reply tells the test when the server has noticed the departure, so it polls for the
    // second event for up to 5 s.
    while (server.Events().size() < 2 && timer.elapsed() < 5000)
        QThread::msleep(10);
    const auto events = server.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "connect PROGMAN");
    EXPECT_EQ(events[1].kind, "disconnect");
}

TEST(Ddeml, NoServerNoConversation)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    Client client;
    ASSERT_EQ(client.error, DMLERR_NO_ERROR);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(DdeConnect(client.instance, client.progman, client.progman, nullptr), nullptr);
    // The bound is well below D-Bus's usual call time-out of about 25 s, so waiting that out would
    // fail the test.
    EXPECT_LT(timer.elapsed(), 5000) << "an unowned name answers at once";
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NO_CONV_ESTABLISHED);
}

TEST(Ddeml, AnExecuteWithoutAnswerGivesUpAfterItsTimeOut)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    // SilentServer registers the bus name as given, without the library's server half, so the
    // service name is converted here.
    SilentServer server(dde::ServiceBusName("PROGMAN"));
    ASSERT_TRUE(server.Begin());
    Client client;
    HCONV conv = DdeConnect(client.instance, client.progman, client.progman, nullptr);
    ASSERT_NE(conv, nullptr);
    QElapsedTimer timer;
    timer.start();
    // Passes 1000 ms in place of Execute's default of 30000, which would also break the upper
    // bound below.
    EXPECT_EQ(client.Execute(conv, QByteArray("[CreateGroup(Pixval)]", 22), nullptr, 1000), nullptr);
    const qint64 waited = timer.elapsed();
    // Leaves 100 ms for a timer that fires a little early; the upper bound is wide for a loaded
    // machine.
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 10000);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_EXECACKTIMEOUT);
    // The command did arrive, and was not sent again after the time-out.
    EXPECT_EQ(server.Executes(), 1);
    DdeDisconnect(conv);
}

TEST(Ddeml, InitializeFailsWithoutASessionBusAndNeverStartsOne)
{
    // An empty directory holds no "bus" socket, so the fallback through XDG_RUNTIME_DIR finds
    // nothing, whatever the machine's own session offers.
    QTemporaryDir emptyRuntime;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", emptyRuntime.path().toStdString());
    const ScopedEnv busAddress("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // "autolaunch:" is the address that asks a D-Bus client library to start a bus itself; the
    // last one names a socket that does not exist.
    for (const char *address : {"", "autolaunch:", "unix:path=/nonexistent/bus/socket"}) {
        busAddress.Set(address);
        DWORD instance = 0;
        EXPECT_NE(DdeInitialize(&instance, &NoCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR) << address;
        // The instance must stay 0, as Client's destructor relies on that after a failure.
        EXPECT_EQ(instance, 0u);
    }
}
