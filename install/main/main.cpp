#include "InstallApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CInstallApp theApp;
    return AfxWinMain(theApp);
}
