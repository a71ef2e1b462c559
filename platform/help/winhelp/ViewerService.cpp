/*
 * Passes calls from the session bus to the viewer window and ends the program when a request asks
 * to quit.
 */
#include "ViewerService.h"

#include "help/viewer/HelpViewer.h"

#include <QCoreApplication>
#include <QTimer>

namespace help {

bool ViewerService::Show(const QString &file, uint command, qulonglong data)
{
    if (!m_viewer->Request(file, command, static_cast<unsigned long>(data))) {
        // Answer the caller before the viewer goes away.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // Quitting counts as carried out, and the window is not brought forward first.
        return true;
    }
    m_viewer->Present();
    return true;
}

QString ViewerService::ShownTopic() const { return m_viewer->ShownTopic(); }

} // namespace help
