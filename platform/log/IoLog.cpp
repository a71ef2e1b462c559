/*
 * Builds one warning line for a failed file operation, leaving out the parts that are not known.
 */
#include "log/IoLog.h"

#include <cstring>

Q_LOGGING_CATEGORY(lcPixvalIo, "pixval.io")

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void LogIoFailure(const char *action, const QString &path, const char *reason, int error)
{
    QString text = QString::fromLatin1(action) + QStringLiteral(" failed: ") + path;
    if (reason != nullptr)
        text += QStringLiteral(": ") + QString::fromUtf8(reason);
    if (error > 0)
        text += QStringLiteral(": ") + ErrnoText(error);
    // Without noquote, QDebug would put the line in quotes and escape characters in it.
    qCWarning(lcPixvalIo).noquote() << text;
}
