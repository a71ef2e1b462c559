/*
 * Looks for a bus address in the environment, then for a `bus` entry in the runtime directory,
 * without connecting.
 */
#include "help/HelpBus.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace help {

bool SessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace help
