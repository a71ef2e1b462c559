/*
 * Drives the viewer window directly, with no bus or second process, and reads back the topic name
 * and text it shows. Failures to find a file or a topic are expected as pages in the window, not
 * as failed requests. The other tests cover the file lookup that ignores case and the log that
 * stands in for a viewer.
 */
#include "help/HelpFileLocator.h"
#include "help/HelpViewer.h"
#include "help/WinHelp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using help::HelpViewer;

namespace {
const QString kSample = QStringLiteral(PIXVAL_TEST_DATA_DIR "/sample.hlp");
}

TEST(HelpViewer, ShowsTopicByContextAndContentsForIndex)
{
    HelpViewer viewer;
    EXPECT_TRUE(viewer.Request(kSample, HELP_CONTEXT, 0x1e100));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("0x1e100"));
    EXPECT_TRUE(viewer.ShownText().contains(QStringLiteral("Starts over.")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Sample Help"));

    EXPECT_TRUE(viewer.Request(kSample, HELP_INDEX, 0));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("contents"));

    EXPECT_TRUE(viewer.Request(kSample, HELP_HELPONHELP, 0));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("helponhelp"));
    EXPECT_TRUE(viewer.ShownText().contains(QStringLiteral("Contents")));

    // False means there is nothing to show; the viewer program and its bus service both take it as
    // the signal to end.
    EXPECT_FALSE(viewer.Request(kSample, HELP_QUIT, 0));
}

TEST(HelpViewer, ReportsMissingFileAndMissingTopicInItsWindow)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("PIXVAL.HLP"));
    HelpViewer viewer;
    EXPECT_TRUE(viewer.Request(missing, HELP_CONTEXT, 0x1e100));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("missing-file"));
    EXPECT_TRUE(viewer.ShownText().contains(missing));

    // The same viewer is used again, so this also shows that a missing file does not keep a later
    // request from opening a good one.
    EXPECT_TRUE(viewer.Request(kSample, HELP_CONTEXT, 0x1e1ff));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("missing-topic"));
    EXPECT_TRUE(viewer.ShownText().contains(QStringLiteral("0x1e1ff")));
}

TEST(HelpFileLocator, FindsTheFileBesideTheProgramWithoutRegardToCase)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pixval.hlp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString found = dir.filePath(QStringLiteral("pixval.hlp"));
    EXPECT_EQ(help::LocateHelpFile(QStringLiteral("PIXVAL.HLP"), dir.path()), found);
    // The path carries its own directory, so the "/" given as the program directory plays no part.
    EXPECT_EQ(help::LocateHelpFile(dir.filePath(QStringLiteral("Pixval.Hlp")), QStringLiteral("/")), found);
    // With no match the expected path still comes back, which lets the viewer name the missing
    // file in its message.
    EXPECT_EQ(help::LocateHelpFile(QStringLiteral("other.hlp"), dir.path()),
        dir.filePath(QStringLiteral("other.hlp")));
}

TEST(WinHelp, RecordsEachCallWhenTheTestLogIsSet)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("calls.log"));
    qputenv("PIXVAL_WINHELP_LOG", log.toLocal8Bit());
    const bool first = WinHelp(nullptr, kSample, HELP_CONTEXT, 0x1e100);
    const bool second = WinHelp(nullptr, kSample, HELP_INDEX, 0);
    // Cleared before the checks, so that a failing one cannot leave later tests in this process
    // writing to the log.
    qunsetenv("PIXVAL_WINHELP_LOG");
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    QFile in(log);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(in.readAll()),
        QStringLiteral("0x1 0x1e100 %1\n0x3 0x0 %1\n").arg(kSample));
}
