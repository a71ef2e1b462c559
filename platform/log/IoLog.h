#pragma once

// Why opening, pasting, saving or copying a file failed, for whoever reads the log: the messages
// the user sees stay short and say nothing of the cause. Logged as warnings of the category
// "pixval.io" (QT_LOGGING_RULES="pixval.io.warning=false" silences them).

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcPixvalIo)

// Logs "<action> failed: <path>: <reason>: <errno text>". A null reason and an error of 0 or
// less (none known) are left out.
void LogIoFailure(const char *action, const QString &path, const char *reason, int error = 0);

// The errno text of `error` ("No space left on device").
QString ErrnoText(int error);
