#pragma once
// Test helpers for DDE over D-Bus: a private session bus, a recording server on a thread of its
// own, and a server that takes conversations but never answers an execute.
#include "dde/Ddeml.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>
#include <optional>
#include <vector>

namespace dde::testing {

// A dbus-daemon of the test's own; while it lives, DBUS_SESSION_BUS_ADDRESS names it. It starts
// no services: a program manager installed on the machine is never activated behind a test.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    bool IsRunning() const { return !m_address.isEmpty(); }
    const QString &Address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    std::optional<ScopedEnv> m_busAddress;
};

// What a server saw, in order: "connect TOPIC", "execute" (with its bytes), "disconnect".
struct Event {
    QString kind;
    QByteArray data;
};

// A DDE server for one service, run through the server half of the library on its own thread.
// Executes are answered with DDE_FACK unless told otherwise.
class RecordingServer : public QThread {
public:
    explicit RecordingServer(QByteArray service, bool acknowledge = true);
    ~RecordingServer() override;
    // Starts the thread and waits until the service is registered; false when that failed.
    bool Begin();
    std::vector<Event> Events() const;
    std::vector<QByteArray> Executes() const;

protected:
    void run() override;

private:
    static HDDEDATA Callback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, DWORD, DWORD);
    QByteArray m_service;
    bool m_acknowledge;
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
    int m_state = 0; // 1 registered, -1 failed
};

// Owns the service, accepts every Connect and Disconnect at once, and never answers an Execute.
class SilentServer : public QThread {
public:
    explicit SilentServer(QString busName);
    ~SilentServer() override;
    bool Begin();
    int Executes() const;

protected:
    void run() override;

private:
    QString m_busName;
    mutable std::mutex m_mutex;
    int m_executes = 0;
    int m_state = 0;
    friend class SilentObject;
};

} // namespace dde::testing
