// progman: serves the PROGMAN DDE service and carries out Program Manager's commands on the
// user's application menu. Started by hand or by D-Bus activation; ends after ExitProgman or
// after a while without requests.
#include "dde/Ddeml.h"
#include "dos/DosDrives.h"
#include "progman/ProgmanSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kIdleMilliseconds = 5 * 60 * 1000;
constexpr int kExitGraceMilliseconds = 2000;

progman::ProgmanSession *g_session = nullptr;
QTimer *g_idle = nullptr;
HSZ g_service = nullptr;
DWORD g_instance = 0;

bool IsProgmanTopic(HSZ topic) { return topic && g_service && DdeCmpStringHandles(topic, g_service) == 0; }

HDDEDATA Acknowledge(bool ok)
{
    return reinterpret_cast<HDDEDATA>(static_cast<quintptr>(ok ? DDE_FACK : DDE_FNOTPROCESSED));
}

HDDEDATA Callback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, DWORD, DWORD)
{
    g_idle->start();
    switch (type) {
    case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(static_cast<quintptr>(IsProgmanTopic(topic)));
    case XTYP_EXECUTE: {
        DWORD size = 0;
        const unsigned char *bytes = DdeAccessData(data, &size);
        std::string error;
        g_session->SetDrives(dos::DriveMap::FromEnvironment()); // the settings file as it is now
        const bool ok =
            bytes && g_session->Execute(std::string_view(reinterpret_cast<const char *>(bytes), size), &error);
        if (!ok)
            std::fprintf(stderr, "progman: command refused: %s\n", error.c_str());
        // End after the client has closed the conversation: a call to the name once it is
        // gone would have the bus start a new progman.
        if (g_session->ExitRequested())
            QTimer::singleShot(kExitGraceMilliseconds, qApp, [] { QCoreApplication::exit(0); });
        return Acknowledge(ok);
    }
    case XTYP_DISCONNECT:
        if (g_session->ExitRequested())
            QCoreApplication::exit(0);
        return nullptr;
    default:
        return nullptr;
    }
}

std::string ViewerProgram()
{
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("winhelp")));
    return beside.isExecutable() ? beside.absoluteFilePath().toStdString() : std::string("winhelp");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    progman::ProgmanSession session(progman::MenuStore(progman::MenuDirs::FromEnvironment()),
                                    dos::DriveMap::FromEnvironment(), ViewerProgram());
    g_session = &session;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(kIdleMilliseconds);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    g_idle = &idle;

    if (DdeInitialize(&g_instance, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) {
        std::fprintf(stderr, "progman: no session bus to serve PROGMAN on\n");
        return 1;
    }
    g_service = DdeCreateStringHandle(g_instance, "PROGMAN", CP_WINANSI);
    if (!g_service || !DdeNameService(g_instance, g_service, nullptr, DNS_REGISTER)) {
        std::fprintf(stderr, "progman: cannot register the PROGMAN service (is another one running?)\n");
        DdeUninitialize(g_instance);
        return 1;
    }
    idle.start();
    const int result = app.exec();
    DdeNameService(g_instance, g_service, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(g_instance, g_service);
    DdeUninitialize(g_instance);
    return result;
}
