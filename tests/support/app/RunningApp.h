#pragma once

// The digitizer with its real application object, started as its main starts it: its profile in
// a directory of its own (XDG_CONFIG_HOME), grid.vbx found on PATH. When the object goes the
// application ends and both variables come back.

#include "tests/support/plain/ScopedEnv.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CMainFrame;
class CPixvalApp;

class RunningApp {
public:
    RunningApp();
    ~RunningApp();
    RunningApp(const RunningApp &) = delete;
    RunningApp &operator=(const RunningApp &) = delete;

    // False when the profile's directory could not be made.
    bool IsValid() const { return m_config.isValid(); }

    // The test program lives apart from grid.vbx; PATH decides whether start-up finds it.
    void GridOnPath(bool found) const;

    // A new application object through InitInstance; its result.
    bool Start();
    // As the end of Run; the template takes the frame with it.
    void End();

    CPixvalApp *App() const { return m_app.get(); }
    // The main window once started, else null.
    CMainFrame *Frame() const;

    QString ConfigPath() const { return m_config.path(); }
    QString ConfigFile(const QString &name) const { return m_config.filePath(name); }

private:
    QTemporaryDir m_config;
    ScopedEnv m_configHome;
    ScopedEnv m_path;
    std::unique_ptr<CPixvalApp> m_app;
};
