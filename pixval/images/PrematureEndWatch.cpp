/*
 * Routes Qt's log messages through Watch, which records the JPEG reader's early end in a flag
 * shared by the process, so two watches must not overlap.
 */
#include "images/PrematureEndWatch.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

bool g_seen = false;
QtMessageHandler g_previous = nullptr;

void Watch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool jpeg = context.category != nullptr && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0;
    if (jpeg && message.contains(QLatin1String("premature end"), Qt::CaseInsensitive)) {
        g_seen = true;
        return;
    }
    // Null until the first constructor has stored it, just after installing Watch; a message in
    // between goes to stderr.
    if (g_previous != nullptr)
        g_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

PrematureEndWatch::PrematureEndWatch()
{
    g_seen = false;
    m_previous = qInstallMessageHandler(Watch);
    g_previous = m_previous;
}

PrematureEndWatch::~PrematureEndWatch() { qInstallMessageHandler(m_previous); }

bool PrematureEndWatch::Seen() const { return g_seen; }
