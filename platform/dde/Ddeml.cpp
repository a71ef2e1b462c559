/*
 * Offers the DDEML calls over the session bus, with a private D-Bus connection for each instance.
 * DdeInitialize opens the connection and puts an Instance in a shared map, and the calls that take
 * an instance id look it up there. A client gets a conversation from DdeConnect and sends executes
 * through it, while a server exports its object on its first DdeNameService registration.
 * DdeUninitialize releases whatever the instance still owns. Failures after initialization are
 * mostly left in lastError, which DdeGetLastError reads and clears.
 */
#include "dde/Ddeml.h"

#include "dde/DdeServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr int kDisconnectTimeoutMs = 1000;

// Owns everything an application creates through its id: the string handles, the client side of
// its conversations, the registered bus names and the server object. Conversations opened by
// others belong to the server object and are not in this set.
struct Instance {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD commands = 0;
    QString connectionName;
    UINT lastError = DMLERR_NO_ERROR;
    std::set<HSZ> strings;
    std::set<HCONV> conversations;
    std::set<QString> services;
    std::unique_ptr<dde::DdeServerObject> server;
};

// Covers the map alone; the fields of an Instance are used without it.
std::mutex g_mutex;
std::map<DWORD, std::shared_ptr<Instance>> g_instances;
std::atomic<DWORD> g_nextInstance{1};

// The shared pointer keeps the Instance alive for the caller even if its entry is erased
// meanwhile. An unknown id gives null.
std::shared_ptr<Instance> Find(DWORD id)
{
    std::lock_guard lock(g_mutex);
    const auto it = g_instances.find(id);
    return it == g_instances.end() ? nullptr : it->second;
}

// The session bus's address, never one that would start a bus of its own.
QString SessionBusAddress()
{
    // The variable may list several addresses separated by semicolons; the autolaunch entries are
    // dropped and the others keep their order.
    const QString env = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QStringList usable;
    for (const QString &entry : env.split(u';', Qt::SkipEmptyParts))
        if (!entry.startsWith(QLatin1String("autolaunch:")))
            usable << entry;
    if (!usable.isEmpty())
        return usable.join(u';');
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    // Without a usable entry the user's runtime directory is tried, but only if its bus entry
    // exists and really is a socket.
    const QByteArray socket = QFile::encodeName(runtime + QStringLiteral("/bus"));
    struct stat st {};
    if (::stat(socket.constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
}

QDBusConnection Bus(const Instance &inst) { return QDBusConnection(inst.connectionName); }

HDDEDATA True() { return reinterpret_cast<HDDEDATA>(quintptr(1)); }

} // namespace

// The id at instance must be 0 on entry, so a live instance cannot be initialized again, and it is
// written only once the bus is connected. On failure the caller's 0 stays.
UINT DdeInitialize(DWORD *instance, PFNCALLBACK callback, DWORD commands, DWORD reserved)
{
    if (!instance || *instance != 0 || !callback || reserved != 0)
        return DMLERR_INVALIDPARAMETER;
    if (!QCoreApplication::instance())
        return DMLERR_SYS_ERROR;
    const QString address = SessionBusAddress();
    if (address.isEmpty())
        return DMLERR_SYS_ERROR;
    auto inst = std::make_shared<Instance>();
    // Ids start at 1, since 0 stands for not initialized.
    inst->id = g_nextInstance++;
    inst->callback = callback;
    inst->commands = commands;
    // Qt returns the existing connection when a name is used twice, so the id in the name keeps
    // instances apart.
    inst->connectionName = QStringLiteral("pixval-dde-%1").arg(inst->id);
    QDBusConnection bus = QDBusConnection::connectToBus(address, inst->connectionName);
    if (!bus.isConnected()) {
        // Qt keeps a connection under its name even when connecting failed; this lets go of it.
        QDBusConnection::disconnectFromBus(inst->connectionName);
        return DMLERR_SYS_ERROR;
    }
    *instance = inst->id;
    std::lock_guard lock(g_mutex);
    g_instances.emplace(inst->id, std::move(inst));
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance)
{
    const auto inst = Find(instance);
    if (!inst)
        return 0;
    // Loops over a copy because DdeDisconnect removes each handle from the original set. This has
    // to come first: the disconnect calls need the open connection and the instance still in the
    // map.
    for (HCONV conv : std::set<HCONV>(inst->conversations))
        DdeDisconnect(conv);
    QDBusConnection bus = Bus(*inst);
    for (const QString &service : inst->services)
        bus.unregisterService(service);
    if (inst->server) {
        // The object leaves the bus before it is destroyed, so no new call reaches it. Its
        // destructor still sends XTYP_DISCONNECT to the callback.
        bus.unregisterObject(QString::fromLatin1(dde::kObjectPath));
        inst->server.reset();
    }
    QDBusConnection::disconnectFromBus(inst->connectionName);
    for (HSZ hsz : inst->strings)
        delete hsz;
    // The entry goes last, so a callback made during the steps above can still use the instance
    // id.
    std::lock_guard lock(g_mutex);
    g_instances.erase(instance);
    return 1;
}

UINT DdeGetLastError(DWORD instance)
{
    const auto inst = Find(instance);
    if (!inst)
        return DMLERR_DLL_NOT_INITIALIZED;
    const UINT error = inst->lastError;
    inst->lastError = DMLERR_NO_ERROR;
    return error;
}

HSZ DdeCreateStringHandle(DWORD instance, const char *text, int codePage)
{
    const auto inst = Find(instance);
    if (!inst || !text || codePage != CP_WINANSI) {
        // An error can be recorded only where there is an instance to hold it.
        if (inst)
            inst->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    // The text is copied up to its terminating zero. The instance owns the handle until
    // DdeFreeStringHandle or DdeUninitialize deletes it.
    HSZ hsz = new HSZ__{instance, QByteArray(text)};
    inst->strings.insert(hsz);
    return hsz;
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz)
{
    const auto inst = Find(instance);
    // Only a handle still in the set is deleted, so one that belongs to another instance or was
    // already freed gives 0.
    if (!inst || inst->strings.erase(hsz) == 0)
        return 0;
    delete hsz;
    return 1;
}

// Without a buffer the result is the length, not counting the terminating zero. Otherwise the text
// is cut to fit and always terminated: "System" with size 4 stores "Sys" and returns 3.
DWORD DdeQueryString(DWORD, HSZ hsz, char *buffer, DWORD size, int)
{
    if (!hsz)
        return 0;
    const auto length = static_cast<DWORD>(hsz->text.size());
    if (!buffer)
        return length;
    // Must come before size - 1 below, which would wrap round to a huge number.
    if (size == 0)
        return 0;
    const DWORD copied = std::min(length, size - 1);
    std::copy_n(hsz->text.constData(), copied, buffer);
    buffer[copied] = '\0';
    return copied;
}

// Compares without regard to case, by way of Unicode so that accented letters fold too. A null
// handle counts as an empty text.
int DdeCmpStringHandles(HSZ a, HSZ b)
{
    const QString x = a ? dde::FromAnsi(a->text).toUpper() : QString();
    const QString y = b ? dde::FromAnsi(b->text).toUpper() : QString();
    return x < y ? -1 : (y < x ? 1 : 0);
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void *)
{
    const auto inst = Find(instance);
    if (!inst)
        return nullptr;
    if (!service || !topic) {
        inst->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    const QString busName = dde::ServiceBusName(service->text);
    // Automatic starting is left at Qt's default here, so the bus may launch a server that is not
    // running yet.
    QDBusMessage call = QDBusMessage::createMethodCall(busName, QString::fromLatin1(dde::kObjectPath),
                                                       QString::fromLatin1(dde::kInterface), QStringLiteral("Connect"));
    call << dde::FromAnsi(topic->text);
    const QDBusMessage reply = Bus(*inst).call(call, QDBus::Block);
    // An error, a reply of another shape and a refusal all become 0, which is no valid id because
    // servers count from 1.
    const quint64 id = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                           ? reply.arguments().first().toULongLong()
                           : 0;
    if (id == 0) {
        inst->lastError = DMLERR_NO_CONV_ESTABLISHED;
        return nullptr;
    }
    // The conversation belongs to the server that answered: later calls go to its unique name, so a server
    // that has gone is never started again by an execute or a disconnect.
    const QString peer = reply.service().isEmpty() ? busName : reply.service();
    HCONV conv = new HCONV__{instance, id, peer, topic->text, true};
    inst->conversations.insert(conv);
    return conv;
}

HDDEDATA DdeClientTransaction(const unsigned char *data, DWORD size, HCONV conv, HSZ, UINT, UINT type, DWORD timeout,
                              DWORD *result)
{
    if (result)
        *result = 0;
    const auto inst = conv ? Find(conv->instance) : nullptr;
    if (!inst || !inst->conversations.count(conv))
        return nullptr;
    // Only executes that wait for their answer are carried out; null data is accepted when the
    // size is 0.
    if (type != XTYP_EXECUTE || timeout == TIMEOUT_ASYNC || (!data && size > 0)) {
        inst->lastError = DMLERR_NOTPROCESSED;
        return nullptr;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(conv->peer, QString::fromLatin1(dde::kObjectPath),
                                                       QString::fromLatin1(dde::kInterface), QStringLiteral("Execute"));
    call.setAutoStartService(false);
    call << QVariant::fromValue(conv->id)
         << QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Qt takes the timeout as an int, and a negative one means its own default. The clamp keeps
    // large values from turning negative and makes 0 one millisecond.
    const int wait = static_cast<int>(std::clamp<DWORD>(timeout, 1, INT_MAX));
    const QDBusMessage reply = Bus(*inst).call(call, QDBus::Block, wait);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString error = reply.errorName();
        // errorString gives the D-Bus name of an error, so names are compared. No answer in time
        // counts as a late acknowledgement, any other error as a lost server.
        const bool late = error == QDBusError::errorString(QDBusError::NoReply) ||
                          error == QDBusError::errorString(QDBusError::Timeout);
        inst->lastError = late ? DMLERR_EXECACKTIMEOUT : DMLERR_SERVER_DIED;
        return nullptr;
    }
    // The server answers false when its callback did not acknowledge or when it does not know the
    // conversation for this caller.
    if (reply.arguments().size() != 1 || !reply.arguments().first().toBool()) {
        inst->lastError = DMLERR_NOTPROCESSED;
        return nullptr;
    }
    if (result)
        *result = DDE_FACK;
    // Marks success and points to no data, so it must not be given to the calls that read a data
    // block.
    return True();
}

BOOL DdeDisconnect(HCONV conv)
{
    const auto inst = conv ? Find(conv->instance) : nullptr;
    // Removing the handle from the set first means a second disconnect, even one made while the
    // call below waits, cannot get past this test.
    if (!inst || !conv->client || inst->conversations.erase(conv) == 0)
        return 0;
    QDBusMessage call =
        QDBusMessage::createMethodCall(conv->peer, QString::fromLatin1(dde::kObjectPath),
                                       QString::fromLatin1(dde::kInterface), QStringLiteral("Disconnect"));
    call.setAutoStartService(false);
    call << QVariant::fromValue(conv->id);
    // The answer is not looked at: a server that is gone or slow costs at most a second, and the
    // handle is freed either way.
    Bus(*inst).call(call, QDBus::Block, kDisconnectTimeoutMs);
    delete conv;
    return 1;
}

HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ, UINT command)
{
    const auto inst = Find(instance);
    if (!inst)
        return nullptr;
    if ((inst->commands & APPCMD_CLIENTONLY) || !service) {
        inst->lastError = DMLERR_DLL_USAGE;
        return nullptr;
    }
    QDBusConnection bus = Bus(*inst);
    const QString busName = dde::ServiceBusName(service->text);
    if (command & DNS_UNREGISTER) {
        // A name this instance has not registered gives null and leaves lastError as it was.
        if (inst->services.erase(busName) == 0)
            return nullptr;
        bus.unregisterService(busName);
        return True();
    }
    if (!(command & DNS_REGISTER)) {
        inst->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    // The first registration creates the server object and later ones reuse it. It has to be
    // exported before the name is taken, or a client could find the name with nothing behind it.
    if (!inst->server) {
        auto server = std::make_unique<dde::DdeServerObject>(instance, inst->callback, bus);
        if (!bus.registerObject(QString::fromLatin1(dde::kObjectPath), server.get(), QDBusConnection::ExportAllSlots)) {
            inst->lastError = DMLERR_SYS_ERROR;
            return nullptr;
        }
        inst->server = std::move(server);
    }
    // The object holds one service text, the latest set here, and passes it to the callback in
    // every Connect.
    inst->server->SetService(service->text);
    if (!bus.registerService(busName)) {
        inst->lastError = DMLERR_DLL_USAGE;
        return nullptr;
    }
    inst->services.insert(busName);
    return True();
}

// With 10 bytes and offset 4, a null buffer gives 6, and a buffer of size 3 gets bytes 4 to 6 and
// returns 3. An offset equal to the length is allowed and gives 0.
DWORD DdeGetData(HDDEDATA data, unsigned char *buffer, DWORD size, DWORD offset)
{
    if (!data || offset > static_cast<DWORD>(data->bytes.size()))
        return 0;
    const DWORD available = static_cast<DWORD>(data->bytes.size()) - offset;
    if (!buffer)
        return available;
    const DWORD copied = std::min(available, size);
    std::copy_n(data->bytes.constData() + offset, copied, buffer);
    return copied;
}

// Returns a pointer into the block itself, valid only as long as the block. The block of an
// execute lives on the server's stack and ends with the callback.
unsigned char *DdeAccessData(HDDEDATA data, DWORD *size)
{
    if (!data)
        return nullptr;
    if (size)
        *size = static_cast<DWORD>(data->bytes.size());
    return reinterpret_cast<unsigned char *>(data->bytes.data());
}

// Access handed out a direct pointer, so there is nothing to release.
BOOL DdeUnaccessData(HDDEDATA data) { return data ? 1 : 0; }
