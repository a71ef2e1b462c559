/*
 * Runs the application object inside the test program: the constructor redirects the profile and
 * PATH, Start builds and initialises the object, and End, which the destructor also calls, takes
 * it down.
 */
#include "tests/support/app/RunningApp.h"

#include "pixval/MainFrame.h"
#include "pixval/PixvalApp.h"

#include <QApplication>
#include <QFile>

RunningApp::RunningApp()
    : m_configHome("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()).toStdString()), m_path("PATH", std::nullopt)
{
    GridOnPath(true);
}

RunningApp::~RunningApp() { End(); }

void RunningApp::GridOnPath(bool found) const
{
    // Previous() is PATH from before the guard, so repeated calls do not pile up directories.
    m_path.Set(found ? PIXVAL_BIN_DIR ":" + m_path.Previous().value_or("") : "/usr/bin:/bin");
}

bool RunningApp::Start()
{
    m_app = std::make_unique<CPixvalApp>();
    m_app->m_exeName = QStringLiteral("PIXVAL");
    m_app->InitModuleNames();
    return m_app->InitInstance();
}

void RunningApp::End()
{
    if (!m_app)
        return;
    m_app->ExitInstance();
    m_app.reset();
    QApplication::processEvents();
}

CMainFrame *RunningApp::Frame() const { return m_app ? dynamic_cast<CMainFrame *>(m_app->m_pMainWnd) : nullptr; }
