#include "InstallApp.h"
#include "InstallResources.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The strings first: the application object takes its title from string 57344.
    RegisterInstallResources();
    CInstallApp theApp;
    return AfxWinMain(theApp);
}
