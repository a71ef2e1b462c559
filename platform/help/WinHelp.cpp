/*
 * Carries one help request to a viewer. WinHelp locates the help file, then tries its routes in
 * order: the log file if one is named, a viewer already on the session bus, and last a new viewer
 * process. Each route gets the same file, command and data and reports success as a bool.
 */
#include "help/WinHelp.h"

#include "help/HelpBus.h"
#include "help/HelpFileLocator.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

QString Hex(unsigned long value) { return QStringLiteral("0x") + QString::number(value, 16); }

bool RecordCall(const QString &logPath, const QString &file, unsigned command, unsigned long data)
{
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // The temporary stream writes its buffer out when it is destroyed at the end of this
    // statement, while the file is still open.
    QTextStream(&log) << Hex(command) << ' ' << Hex(data) << ' ' << file << '\n';
    return true;
}

// True when a running viewer took the request.
bool AskRunningViewer(const QString &file, unsigned command, unsigned long data)
{
    // Must come before sessionBus(), which could otherwise make D-Bus start a bus of its own.
    if (!help::SessionBusConfigured())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(help::kViewerService), QString::fromLatin1(help::kViewerPath),
        QString::fromLatin1(help::kViewerInterface), QStringLiteral("Show"));
    call << file << static_cast<uint>(command) << static_cast<qulonglong>(data);
    // Waits up to five seconds. A timeout or error comes back as a message that is not a reply, so
    // the caller goes on to start a viewer.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

bool StartViewer(const QString &file, unsigned command, unsigned long data)
{
    const QString viewer = help::LocateViewer(QCoreApplication::applicationDirPath());
    if (viewer.isEmpty())
        return false;
    return QProcess::startDetached(
        viewer, {QStringLiteral("--command"), Hex(command), QStringLiteral("--data"), Hex(data), file});
}

} // namespace

bool WinHelp(QWidget *window, const QString &helpFile, unsigned command, unsigned long data)
{
    Q_UNUSED(window);
    const QString file = help::LocateHelpFile(helpFile, QCoreApplication::applicationDirPath());
    const QString logPath = qEnvironmentVariable("PIXVAL_WINHELP_LOG");
    if (!logPath.isEmpty())
        return RecordCall(logPath, file, command, data);
    if (AskRunningViewer(file, command, data))
        return true;
    // No viewer took the request, so there is nothing to close, and starting one just to quit it
    // would be pointless.
    if (command == HELP_QUIT)
        return true;
    return StartViewer(file, command, data);
}
