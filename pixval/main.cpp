// The digitizer's entry point. The command line is left alone: a picture named there is not opened.

#include "PixvalApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    CPixvalApp app;
    return AfxWinMain(app);
}
