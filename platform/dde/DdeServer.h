#pragma once
// The object a DDE server instance puts on the bus: it turns Connect, Execute and Disconnect
// calls into the instance's callbacks, each conversation bound to the peer that opened it.
#include "dde/Ddeml.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QDBusServiceWatcher;

struct HSZ__ {
    DWORD instance;
    QByteArray text;
};

struct HCONV__ {
    DWORD instance;
    quint64 id;
    QString peer; // the bus name of the other side
    QByteArray topic;
    bool client;
};

struct HDDEDATA__ {
    QByteArray bytes;
};

namespace dde {

class DdeServerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pixval.Dde")

public:
    DdeServerObject(DWORD instance, PFNCALLBACK callback, QDBusConnection connection);
    ~DdeServerObject() override;
    void SetService(const QByteArray &service) { m_service = service; }

public Q_SLOTS:
    quint64 Connect(const QString &topic);
    bool Execute(quint64 conversation, const QByteArray &data);
    void Disconnect(quint64 conversation);

private:
    HCONV Find(quint64 conversation);
    void PeerGone(const QString &peer);
    DWORD m_instance;
    PFNCALLBACK m_callback;
    QDBusConnection m_connection;
    QByteArray m_service;
    quint64 m_nextId = 1;
    std::map<quint64, std::unique_ptr<HCONV__>> m_conversations;
    QDBusServiceWatcher *m_watcher;
};

} // namespace dde
