#pragma once

#include <QObject>
#include <QString>

namespace help {
class HelpViewer;

// The running viewer's face on the session bus: later WinHelp calls land here.
class ViewerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pixval.WinHelp")
public:
    explicit ViewerService(HelpViewer *viewer, QObject *parent = nullptr) : QObject(parent), m_viewer(viewer) {}

public slots:
    Q_SCRIPTABLE bool Show(const QString &file, uint command, qulonglong data);
    Q_SCRIPTABLE QString ShownTopic() const;

private:
    HelpViewer *m_viewer;
};

} // namespace help
