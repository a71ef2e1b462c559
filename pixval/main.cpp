// The digitizer's entry point. The command line is left alone: a picture named there is not opened.

#include "PixvalApp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The program places its own windows (the step prompt at the screen's top-left), which only
    // X11 allows; on a Wayland desktop it runs through XWayland unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fputs("pixval needs an X display, and none is set (DISPLAY is empty).\n"
                       "Run it on a desktop, or under a virtual X server:  xvfb-run -a pixval\n",
                       stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication qt(argc, argv);
    CPixvalApp app;
    return AfxWinMain(app);
}
