/*
 * Runs DDE servers on threads of their own behind a private dbus-daemon, so that a test can block
 * in a client call while a server answers it. The bus has to exist before a server begins, because
 * the servers look up the session bus when their thread starts. Begin() starts the thread and
 * polls m_state, which run() sets under the mutex once registration has succeeded or failed. The
 * thread then serves calls from its event loop until the destructor quits and joins it. What a
 * server saw is written and read under that same mutex.
 */
#include "dde/testing/DdeTesting.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>

#include <atomic>

namespace dde::testing {
namespace {

// PFNCALLBACK has no user pointer, so the static Callback finds its object here. run() sets it
// before DdeInitialize and clears it after DdeUninitialize.
RecordingServer *g_recorder = nullptr; // the server whose callback runs; one at a time

// Polls about every 5 ms for up to 10 s. A state of 0 means still starting and keeps the loop
// going; 1 gives true, and -1 gives false at once instead of using up the deadline.
bool WaitForState(const int &state, std::mutex &mutex)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        {
            // The lock ends with this inner scope, before the sleep; held across it, it would keep
            // the server thread from setting the state.
            std::lock_guard lock(mutex);
            if (state != 0)
                return state > 0;
        }
        QThread::msleep(5);
    }
    return false;
}

} // namespace

// Each failure returns early and leaves m_address empty, which is what IsRunning() tests.
PrivateBus::PrivateBus()
{
    // The standard session configuration would add the machine's service directories.
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly))
        return;
    const QByteArray text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig><type>session</type><listen>unix:tmpdir=" +
                            QFile::encodeName(m_folder.path()) +
                            "</listen>"
                            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    // Another process reads this file, so the buffered text must be on its way to the file system
    // before the daemon starts.
    if (file.write(text) != text.size() || !file.flush())
        return;
    file.close();
    // With unix:tmpdir the daemon picks the socket's name itself, hence --print-address to learn
    // it. --nofork keeps the daemon our direct child, so that terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                   QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!m_daemon.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    // Waits for a whole line, since readLine() on partial output would give a cut-off address.
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (!m_address.isEmpty())
        m_busAddress.emplace("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit().toStdString());
}

PrivateBus::~PrivateBus()
{
    // The override ends first, so the environment does not name a bus that is shutting down.
    m_busAddress.reset();
    m_daemon.terminate();
    // A daemon that ignores the request for 3 s is killed, then waited for again. m_folder is
    // declared before m_daemon and so is removed after it.
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(3000);
}

RecordingServer::RecordingServer(QByteArray service, bool acknowledge)
    : m_service(std::move(service)), m_acknowledge(acknowledge)
{
}

// The thread must be joined here, before the members go, because run() and Callback use them.
RecordingServer::~RecordingServer()
{
    quit();
    wait();
}

bool RecordingServer::Begin()
{
    start();
    return WaitForState(m_state, m_mutex);
}

std::vector<Event> RecordingServer::Events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<QByteArray> RecordingServer::Executes() const
{
    std::vector<QByteArray> executes;
    // Events() returns a copy made under the lock, so this loop runs without holding it.
    for (const auto &e : Events())
        if (e.kind == QLatin1String("execute"))
            executes.push_back(e.data);
    return executes;
}

HDDEDATA RecordingServer::Callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ, HDDEDATA data, DWORD, DWORD)
{
    RecordingServer *self = g_recorder;
    std::lock_guard lock(self->m_mutex);
    switch (type) {
    case XTYP_CONNECT: {
        char topic[256];
        DdeQueryString(0, hsz1, topic, sizeof topic, CP_WINANSI);
        self->m_events.push_back({QStringLiteral("connect ") + QString::fromLatin1(topic), {}});
        // A non-null result accepts the conversation.
        return reinterpret_cast<HDDEDATA>(quintptr(1));
    }
    case XTYP_EXECUTE: {
        DWORD size = 0;
        const unsigned char *bytes = DdeAccessData(data, &size);
        // Copies the bytes, which are valid only during the callback. The explicit size keeps NULs
        // inside the command.
        self->m_events.push_back({QStringLiteral("execute"),
                                  QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size))});
        // The flag travels as the handle's value: DDE_FACK becomes 0x8000, DDE_FNOTPROCESSED
        // becomes null.
        return reinterpret_cast<HDDEDATA>(quintptr(self->m_acknowledge ? DDE_FACK : DDE_FNOTPROCESSED));
    }
    case XTYP_DISCONNECT:
        self->m_events.push_back({QStringLiteral("disconnect"), {}});
        return nullptr;
    // Other transactions, such as XTYP_CONNECT_CONFIRM, leave no event, so a conversation with one
    // execute records exactly three.
    default:
        return nullptr;
    }
}

void RecordingServer::run()
{
    g_recorder = this;
    DWORD instance = 0;
    // Called here and not in the constructor, because callbacks run in the thread that initialized
    // the library.
    bool ok = DdeInitialize(&instance, &RecordingServer::Callback, APPCLASS_STANDARD, 0) == DMLERR_NO_ERROR;
    HSZ service = ok ? DdeCreateStringHandle(instance, m_service.constData(), CP_WINANSI) : nullptr;
    ok = ok && DdeNameService(instance, service, nullptr, DNS_REGISTER) != nullptr;
    {
        std::lock_guard lock(m_mutex);
        // Set before exec(), which does not return until quit() and would leave Begin() waiting.
        m_state = ok ? 1 : -1;
    }
    if (ok)
        exec();
    // Tests instance and not ok: registration can fail after initialization succeeded, and the
    // instance must still be released.
    if (instance)
        DdeUninitialize(instance);
    g_recorder = nullptr;
}

// Speaks the wire form directly: Qt exports the slots as D-Bus methods, with quint64 as t and
// QByteArray as ay. QDBusContext supplies setDelayedReply().
class SilentObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pixval.Dde")

public:
    explicit SilentObject(SilentServer *owner) : m_owner(owner) {}

public Q_SLOTS:
    // Any non-zero number accepts the conversation; 0 would refuse it.
    quint64 Connect(const QString &) { return 7; }
    bool Execute(quint64, const QByteArray &)
    {
        setDelayedReply(true); // and never reply
        std::lock_guard lock(m_owner->m_mutex);
        // The count lets a test tell an execute that arrived unanswered from one that never
        // arrived.
        ++m_owner->m_executes;
        return false;
    }
    void Disconnect(quint64) {}

private:
    SilentServer *m_owner;
};

SilentServer::SilentServer(QString busName) : m_busName(std::move(busName)) {}

SilentServer::~SilentServer()
{
    quit();
    wait();
}

bool SilentServer::Begin()
{
    start();
    return WaitForState(m_state, m_mutex);
}

int SilentServer::Executes() const
{
    std::lock_guard lock(m_mutex);
    return m_executes;
}

void SilentServer::run()
{
    const QString name = QStringLiteral("pixval-dde-silent");
    bool ok = false;
    {
        // The inner scope drops this handle before disconnectFromBus(), since Qt keeps a
        // connection open while handles to it remain.
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), name);
        SilentObject object(this);
        // The object is registered before the name, so a client that finds the name owned also
        // finds the object.
        ok = bus.isConnected() &&
             bus.registerObject(QString::fromLatin1(dde::kObjectPath), &object, QDBusConnection::ExportAllSlots) &&
             bus.registerService(m_busName);
        {
            std::lock_guard lock(m_mutex);
            m_state = ok ? 1 : -1;
        }
        if (ok)
            exec();
        bus.unregisterObject(QString::fromLatin1(dde::kObjectPath));
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace dde::testing

#include "DdeTesting.moc"
