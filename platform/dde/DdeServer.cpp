/*
 * Turns bus calls into DDE callbacks and keeps the server side of each conversation. Connect asks
 * the callback, stores the conversation under a new id and returns that id; Execute and Disconnect
 * look it up again through Find, which also checks the caller. A conversation ends by Disconnect,
 * by its peer leaving the bus or with this object, and each way sends XTYP_DISCONNECT while the
 * handle still exists.
 */
#include "dde/DdeServer.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace dde {
namespace {

// The answer to an execute is a set of flag bits carried in a handle, not a pointer to data.
DWORD Result(HDDEDATA h) { return static_cast<DWORD>(reinterpret_cast<quintptr>(h)); }

} // namespace

DdeServerObject::DdeServerObject(DWORD instance, PFNCALLBACK callback, QDBusConnection connection)
    : m_instance(instance), m_callback(callback), m_connection(connection), m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &DdeServerObject::PeerGone);
}

DdeServerObject::~DdeServerObject()
{
    for (auto &[id, conv] : m_conversations)
        m_callback(XTYP_DISCONNECT, 0, conv.get(), nullptr, nullptr, nullptr, 0, 0);
}

quint64 DdeServerObject::Connect(const QString &topic)
{
    // Both string handles live on the stack, so they are valid only during the callbacks made
    // here.
    HSZ__ topicHandle{m_instance, ToAnsi(topic)};
    HSZ__ serviceHandle{m_instance, m_service};
    if (!m_callback(XTYP_CONNECT, 0, nullptr, &topicHandle, &serviceHandle, nullptr, 0, 0))
        return 0;
    // Ids start at 1 because 0 tells the client it was refused.
    const quint64 id = m_nextId++;
    const QString peer = message().service();
    auto conv = std::make_unique<HCONV__>(HCONV__{m_instance, id, peer, topicHandle.text, false});
    // The raw handle is taken before the move, which empties conv; the object itself stays where
    // it is, now owned by the map.
    HCONV handle = conv.get();
    m_conversations.emplace(id, std::move(conv));
    // One watch per peer is enough, however many conversations it opens.
    if (!m_watcher->watchedServices().contains(peer))
        m_watcher->addWatchedService(peer);
    m_callback(XTYP_CONNECT_CONFIRM, 0, handle, &topicHandle, &serviceHandle, nullptr, 0, 0);
    return id;
}

HCONV DdeServerObject::Find(quint64 conversation)
{
    // Only the peer that opened a conversation speaks in it.
    const auto it = m_conversations.find(conversation);
    if (it == m_conversations.end() || it->second->peer != message().service())
        return nullptr;
    return it->second.get();
}

bool DdeServerObject::Execute(quint64 conversation, const QByteArray &data)
{
    HCONV conv = Find(conversation);
    if (!conv)
        return false;
    HSZ__ topicHandle{m_instance, conv->topic};
    HDDEDATA__ block{data};
    const HDDEDATA result = m_callback(XTYP_EXECUTE, CF_TEXT, conv, &topicHandle, nullptr, &block, 0, 0);
    // Only the acknowledge bit counts; a null answer has no bits set and gives false.
    return (Result(result) & DDE_FACK) != 0;
}

void DdeServerObject::Disconnect(quint64 conversation)
{
    HCONV conv = Find(conversation);
    if (!conv)
        return;
    // The callback gets the handle before erase frees it.
    m_callback(XTYP_DISCONNECT, 0, conv, nullptr, nullptr, nullptr, 0, 0);
    m_conversations.erase(conversation);
}

void DdeServerObject::PeerGone(const QString &peer)
{
    for (auto it = m_conversations.begin(); it != m_conversations.end();) {
        if (it->second->peer == peer) {
            m_callback(XTYP_DISCONNECT, 0, it->second.get(), nullptr, nullptr, nullptr, 0, 0);
            // erase returns the next entry; stepping on from the removed iterator would be
            // invalid.
            it = m_conversations.erase(it);
        } else {
            ++it;
        }
    }
    m_watcher->removeWatchedService(peer);
}

} // namespace dde
