// Opens one file through the document's open operation, as Load Bitmap does, answering the
// program's questions as told (yes or no), and prints the messages shown and the process's peak
// resident memory. Not a benchmark of the suite: bomb_memory.sh runs it on the hostile pictures.
#include "PixvalDoc.h"
#include "Resources.h"

#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QApplication>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[2], "yes") != 0 && std::strcmp(argv[2], "no") != 0)) {
        std::fprintf(stderr, "usage: %s FILE yes|no\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    RegisterPixvalResources();
    CWinApp app;
    CPixvalDoc doc;
    ScriptedPrompts prompts;
    prompts.AllowUnused(); // a file refused before the question leaves the answer unused
    const bool yes = std::strcmp(argv[2], "yes") == 0;
    prompts.QueueMessageBoxHandler([yes](const MessageBoxRequest &) { return yes ? IDYES : IDNO; });
    const bool opened = doc.OnOpenDocument(QString::fromLocal8Bit(argv[1]));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("opened=%d peak_rss_kb=%ld messages:", opened ? 1 : 0, usage.ru_maxrss);
    for (const QString &text : prompts.MessageTexts())
        std::printf(" [%s]", qPrintable(text));
    std::printf("\n");
    return 0;
}
