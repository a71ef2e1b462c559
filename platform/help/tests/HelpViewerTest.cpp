/*
 * Drives the viewer window inside the test process: a request names a file, a command and a
 * context number, and the test then reads back the topic name, text, title or pixels shown. Two
 * tests stand apart, one for finding the help file on disk and one for the call log of WinHelp.
 * The fixture supplies a scratch help folder and writes help files with one image per topic.
 * Whether an image was loaded is judged by counting red pixels in a grab of the window.
 */
#include "help/viewer/HelpBrowser.h"
#include "help/HelpFileLocator.h"
#include "help/viewer/HelpViewer.h"
#include "help/WinHelp.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <iterator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // HELP_QUIT is answered with false, while a missing file or topic still gets true, so false
    // does not report an error.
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

    // The same viewer goes on from a missing file to a good one that lacks the topic, and the two
    // cases have names of their own.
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
    // The spelling on disk is what both lookups below must return, not the spelling asked for.
    const QString found = dir.filePath(QStringLiteral("pixval.hlp"));
    // A bare name is looked up in the given folder, while the full path in the next check is found
    // although the folder passed is "/". When nothing matches, the result is the path where the
    // file would have been.
    EXPECT_EQ(help::LocateHelpFile(QStringLiteral("PIXVAL.HLP"), dir.path()), found);
    EXPECT_EQ(help::LocateHelpFile(dir.filePath(QStringLiteral("Pixval.Hlp")), QStringLiteral("/")), found);
    EXPECT_EQ(help::LocateHelpFile(QStringLiteral("other.hlp"), dir.path()), dir.filePath(QStringLiteral("other.hlp")));
}

TEST(WinHelp, RecordsEachCallWhenTheTestLogIsSet)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("calls.log"));
    // Held in an optional so that logging can be ended before the log is read.
    std::optional<ScopedEnv> helpLog;
    helpLog.emplace("PIXVAL_WINHELP_LOG", QFile::encodeName(log).toStdString());
    const bool first = WinHelp(nullptr, kSample, HELP_CONTEXT, 0x1e100);
    const bool second = WinHelp(nullptr, kSample, HELP_INDEX, 0);
    helpLog.reset();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    QFile in(log);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // A line holds the command, the data and the file, both numbers in hexadecimal: HELP_CONTEXT
    // is 0x1 and HELP_INDEX 0x3. Two lines in call order show that the second call appended to the
    // log.
    EXPECT_EQ(QString::fromLocal8Bit(in.readAll()), QStringLiteral("0x1 0x1e100 %1\n0x3 0x0 %1\n").arg(kSample));
}

namespace {

// A help folder <tmp>/help with images and a help file whose topic 0x1000N shows image N.
class HelpFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_help = m_dir.filePath(QStringLiteral("help"));
        ASSERT_TRUE(QDir().mkpath(m_help + QStringLiteral("/sub")));
        // Any blocking open in the viewer would hang here for good: end the test instead.
        alarm(60);
    }
    // Without this the alarm would go off during a later test and kill the whole run.
    void TearDown() override { alarm(0); }

    QString Help(const QString &name) const { return m_help + QLatin1Char('/') + name; }
    QString Outside(const QString &name) const { return m_dir.filePath(name); }

    // PNG loses nothing, so each of the 16 x 16 = 256 pixels comes back as exactly the red that
    // RedShown counts.
    static void Red(const QString &path)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "PNG")) << qPrintable(path);
    }

    // The help file, one topic per image source.
    QString HelpFile(const QStringList &sources) const
    {
        // The position of a source in the list gives its topic number in hexadecimal, so the
        // source at index 10 becomes topic 0x1000a. The source is put in last, so a percent sign
        // in it is not taken for a placeholder. It is not escaped and must not contain a double
        // quote. The file name is fixed: a second call in the same test replaces the first help
        // file.
        QString html = QStringLiteral("<html><body><div id=\"contents\">list</div>");
        for (qsizetype i = 0; i < sources.size(); ++i)
            html += QStringLiteral("<div id=\"0x%1\"><p>image</p><img src=\"%2\"></div>")
                        .arg(0x10000 + i, 0, 16)
                        .arg(sources[i]);
        QFile file(Help(QStringLiteral("images.hlp")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        return file.fileName();
    }

    // Red pixels the viewer shows for topic 0x1000N.
    static int RedShown(HelpViewer &viewer, const QString &file, int n)
    {
        // Makes sure the topic itself was reached; otherwise a count of 0 could just mean that
        // another page was on show.
        EXPECT_TRUE(viewer.Request(file, HELP_CONTEXT, 0x10000UL + static_cast<unsigned long>(n)));
        EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("0x%1").arg(0x10000 + n, 0, 16));
        const QImage shot = viewer.grab().toImage();
        int red = 0;
        // Only pure red counts, and over the whole window, so nothing else in the viewer may be
        // drawn in that colour.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                red += shot.pixel(x, y) == qRgb(255, 0, 0);
        return red;
    }

    QTemporaryDir m_dir;
    QString m_help;
};

} // namespace

TEST_F(HelpFolder, AHelpFileThatIsNotARegularFileOfBoundedSizeIsReportedMissing)
{
    const QString fifo = Help(QStringLiteral("fifo.hlp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = Help(QStringLiteral("huge.hlp"));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit is the smallest size that must be refused; resizing sets it without
    // writing any content.
    ASSERT_TRUE(big.resize(qint64{HelpViewer::kHelpFileLimit} + 1));
    big.close();
    HelpViewer viewer;
    // A device, a FIFO, a file over the limit and a folder must all end the same way, with the
    // path named in the window.
    for (const QString &file : {QStringLiteral("/dev/zero"), fifo, huge, m_help}) {
        EXPECT_TRUE(viewer.Request(file, HELP_INDEX, 0)) << qPrintable(file);
        EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("missing-file")) << qPrintable(file);
        EXPECT_TRUE(viewer.ShownText().contains(file)) << qPrintable(file);
        // The viewer still serves a good file afterwards.
        EXPECT_TRUE(viewer.Request(kSample, HELP_INDEX, 0));
        EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("contents"));
    }
    // At the limit the file is read (it holds no topics).
    ASSERT_TRUE(big.resize(qint64{HelpViewer::kHelpFileLimit}));
    // The answer missing-topic, not missing-file, shows that a file of exactly the limit was
    // accepted and parsed.
    EXPECT_TRUE(viewer.Request(huge, HELP_INDEX, 0));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("missing-topic"));
}

TEST_F(HelpFolder, ImagesComeOnlyFromTheHelpFilesFolderAndBelow)
{
    Red(Help(QStringLiteral("inside.png")));
    Red(Help(QStringLiteral("sub/deep.png")));
    Red(Outside(QStringLiteral("outside.png")));
    ASSERT_TRUE(QFile::link(Outside(QStringLiteral("outside.png")), Help(QStringLiteral("link-out.png"))));
    ASSERT_TRUE(QFile::link(Help(QStringLiteral("sub/deep.png")), Help(QStringLiteral("link-in.png"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(Help(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    QFile big(Help(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64{help::HelpBrowser::kImageLimit} + 1));
    big.close();

    // What counts is where a source ends up, not how it is written: link-in.png and a file URL
    // into the folder are drawn, while link-out.png has a name inside the folder but a target
    // outside. "sub/../../outside.png" goes down one level and up two, so it leaves the folder.
    struct Case {
        QString src;
        bool drawn;
    } cases[] = {
        {QStringLiteral("inside.png"), true},
        {QStringLiteral("sub/deep.png"), true},
        {QStringLiteral("link-in.png"), true},
        {QUrl::fromLocalFile(Help(QStringLiteral("inside.png"))).toString(), true},
        {QStringLiteral("../outside.png"), false},
        {QStringLiteral("sub/../../outside.png"), false},
        {Outside(QStringLiteral("outside.png")), false},
        {QUrl::fromLocalFile(Outside(QStringLiteral("outside.png"))).toString(), false},
        {QStringLiteral("link-out.png"), false},
        {QStringLiteral("/dev/zero"), false},
        {QStringLiteral("fifo.png"), false},
        {QStringLiteral("big.png"), false},
        {QStringLiteral("missing.png"), false},
    };
    // Case i must become topic 0x10000 + i, so the sources keep the order of the table.
    QStringList sources;
    for (const Case &c : cases)
        sources << c.src;
    const QString file = HelpFile(sources);
    HelpViewer viewer;
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const int red = RedShown(viewer, file, i);
        // A drawn image gives at least its own 256 pixels, and more if the screen scales it up. A
        // refused one is replaced by a transparent pixel in HelpBrowser and adds no red.
        if (cases[i].drawn)
            EXPECT_GE(red, 16 * 16) << qPrintable(cases[i].src);
        else
            EXPECT_EQ(red, 0) << qPrintable(cases[i].src);
    }
}

TEST_F(HelpFolder, AnImageOnTheNetworkIsNeverFetched)
{
    // Nothing here ever accepts a connection: the kernel completes it in the listen queue, and
    // that alone makes the listener readable for the poll at the end.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks a free one, which getsockname then reports for
    // use in the URL.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/red.png").arg(ntohs(address.sin_port));

    const QString file = HelpFile({url, QStringLiteral("//127.0.0.1:%1/red.png").arg(ntohs(address.sin_port))});
    HelpViewer viewer;
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(RedShown(viewer, file, 0), 0);
    EXPECT_EQ(RedShown(viewer, file, 1), 0);
    // Keeps the event loop running, so that a fetch started in the background would have time to
    // connect before the check.
    QTest::qWait(200);
    pollfd pending{listener, POLLIN, 0};
    // A result of 0 means that no connection arrived within 100 ms.
    EXPECT_EQ(poll(&pending, 1, 100), 0) << "the viewer connected to " << qPrintable(url);
    close(listener);
}

TEST_F(HelpFolder, ARunningViewerAskedForAnotherFileShowsItsContentsInFront)
{
    // Topic 0x1e100 is in the sample too, so text left over from the old file would be noticed.
    // The contents page comes after that topic, so a fallback to the first topic would show "Other
    // new." instead.
    QFile other(Help(QStringLiteral("other.hlp")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<html><head><title>Other Help</title></head><body>"
                "<div id=\"0x1e100\">Other new.</div><div id=\"contents\">Other contents.</div></body></html>");
    other.close();

    HelpViewer viewer;
    ASSERT_TRUE(viewer.Request(kSample, HELP_CONTEXT, 0x1e100));
    viewer.Present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Puts the window in the state a user may have left it in; the Present() that follows the next
    // request has to restore it.
    viewer.showMinimized();
    ASSERT_TRUE(viewer.isMinimized());

    ASSERT_TRUE(viewer.Request(other.fileName(), HELP_INDEX, 0));
    viewer.Present();
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("contents"));
    EXPECT_EQ(viewer.ShownText().trimmed(), QStringLiteral("Other contents."));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Other Help"));
    EXPECT_FALSE(viewer.isMinimized());
    EXPECT_TRUE(viewer.isVisible());

    // And back to the first file.
    ASSERT_TRUE(viewer.Request(kSample, HELP_CONTEXT, 0x1e100));
    // The title and the text must both come from the file of the latest request, in either
    // direction.
    EXPECT_TRUE(viewer.ShownText().contains(QStringLiteral("Starts over.")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Sample Help"));
}
