// winhelp: the help viewer. Usage: winhelp [--command N] [--data N] [HELPFILE]
// A viewer that already runs on the session bus takes the request; otherwise this one shows it
// and serves later requests.
#include "ViewerService.h"

#include "help/HelpBus.h"
#include "help/file/HelpFile.h"
#include "help/viewer/HelpViewer.h"
#include "help/WinHelp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace {

// Without arguments this asks for the index of a file with an empty name, which the viewer answers
// with its missing-file page.
struct Request {
    QString file;
    unsigned command = HELP_INDEX;
    unsigned long data = 0;
};

// A "0x" prefix selects base 16, anything else is decimal: "0x1e100" gives 123136 and "010" gives
// ten, not eight. Text that is no number sets *ok to false and returns 0.
unsigned long Number(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        return t.mid(2).toULong(ok, 16);
    return t.toULong(ok, 10);
}

bool ParseRequest(const QApplication &app, Request &request, QString &error)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("command"),
                      QStringLiteral("Help command (1 context, 2 quit, 3 index, 4 help on help)."),
                      QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("data"), QStringLiteral("Context number for the context command."), QStringLiteral("n")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The help file."));
    // Prints and exits by itself for --help and for unknown options, so a false return from this
    // function means a bad number.
    parser.process(app);
    bool ok = true;
    if (parser.isSet(QStringLiteral("command")))
        request.command = static_cast<unsigned>(Number(parser.value(QStringLiteral("command")), &ok));
    // Testing ok first keeps a valid --data from overwriting the failure of a bad --command.
    if (ok && parser.isSet(QStringLiteral("data")))
        request.data = Number(parser.value(QStringLiteral("data")), &ok);
    if (!ok) {
        error = QStringLiteral("winhelp: --command and --data take a number (decimal or 0x...)");
        return false;
    }
    const QStringList files = parser.positionalArguments();
    // Made absolute here because a running viewer that receives the request may have another
    // working folder. Further file arguments are ignored.
    if (!files.isEmpty())
        request.file = QFileInfo(files.constFirst()).absoluteFilePath();
    return true;
}

// True when the other viewer replied at all; the value in the reply is not looked at. An error, or
// no answer within five seconds, gives false.
bool ForwardToRunningViewer(QDBusConnection &bus, const Request &request)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(help::kViewerService), QString::fromLatin1(help::kViewerPath),
        QString::fromLatin1(help::kViewerInterface), QStringLiteral("Show"));
    // The casts produce the argument types that Show declares, by which the call is matched on the
    // bus.
    call << request.file << static_cast<uint>(request.command) << static_cast<qulonglong>(request.data);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("winhelp"));
    Request request;
    QString error;
    if (!ParseRequest(app, request, error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // Declared before the service, which keeps a plain pointer to it, and so destroyed after it.
    help::HelpViewer viewer;
    help::ViewerService service(&viewer);
    if (help::SessionBusConfigured()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // Owning the name decides who serves. If it cannot be had, the request goes to its
            // owner; if that brings no reply, this process shows the window itself but takes no
            // later calls.
            if (!bus.registerService(QString::fromLatin1(help::kViewerService))) {
                if (ForwardToRunningViewer(bus, request))
                    return 0;
            } else {
                bus.registerObject(QString::fromLatin1(help::kViewerPath), &service,
                                   QDBusConnection::ExportScriptableSlots);
            }
        }
    }
    // HELP_QUIT ends the program here, before a window has appeared.
    if (!viewer.Request(request.file, request.command, request.data))
        return 0;
    viewer.PlaceOnScreen();
    viewer.show();
    return app.exec();
}
