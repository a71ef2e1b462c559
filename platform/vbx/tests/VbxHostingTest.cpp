// Loading control modules along the search order, the modules that are not loadable, event ids,
// and CVBControl over the real grid module.

#include "vbx/VBControl.h"
#include "vbx/Vbx.h"

#include "framework/CmdTarget.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

using namespace vbx;

namespace {

// Carries the directory in the name, so the control tests can load the module without a PathGuard.
const QString kGridModule = QStringLiteral(PIXVAL_BIN_DIR "/grid.vbx");

// Puts directories in front of PATH for one test.
class PathGuard : public ScopedEnv {
public:
    // Joins the directories with colons and adds one more before the old PATH: {/a, /b} in front
    // of /usr/bin gives /a:/b:/usr/bin. ScopedEnv does the setting and puts the old value back.
    explicit PathGuard(const QStringList &front)
        : ScopedEnv("PATH",
                    ((front.join(QLatin1Char(':')) + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH")).toStdString())
    {
    }
};

// An ASSERT leaves only the function it stands in, so a failed open is recorded here while the
// calling test runs on. The file is closed on return, so the bytes can be read back at once.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(VbxSearch, OrderIsProgramDirLibDirStandardDirsThenPath)
{
    QTemporaryDir a, b;
    PathGuard path({a.path(), b.path()});
    const QStringList dirs = VBXSearchDirectories();
    // The program's directory, the library directory, /usr/lib and the two from PATH make five.
    // Stopping here on fewer also keeps the indexing below in range.
    ASSERT_GE(dirs.size(), 5);
    EXPECT_EQ(dirs[0], QCoreApplication::applicationDirPath());
    EXPECT_TRUE(dirs[1].endsWith(QLatin1String("/pixval"))) << dirs[1].toStdString();
    const int usrLib = dirs.indexOf(QStringLiteral("/usr/lib"));
    const int first = dirs.indexOf(a.path());
    const int second = dirs.indexOf(b.path());
    // indexOf gives -1 for a missing entry, so this fails both when /usr/lib is absent and when it
    // comes before the first two directories.
    EXPECT_GT(usrLib, 1);
    EXPECT_GT(first, usrLib);
    EXPECT_EQ(second, first + 1);
}

TEST(VbxSearch, FirstDirectoryHoldingTheNameWinsWithoutRegardToCase)
{
    QTemporaryDir a, b, c;
    Write(b.filePath(QStringLiteral("GRID.VBX")), "b");
    Write(c.filePath(QStringLiteral("grid.vbx")), "c");
    // b wins although c holds the exact spelling: directory order counts before case. The result
    // carries the name as it is on disk, not as it was asked for.
    EXPECT_EQ(VBXFindFile(QStringLiteral("grid.vbx"), {a.path(), b.path(), c.path()}),
              b.filePath(QStringLiteral("GRID.VBX")));
    EXPECT_EQ(VBXFindFile(QStringLiteral("grid.vbx"), {a.path(), c.path()}), c.filePath(QStringLiteral("grid.vbx")));
    EXPECT_EQ(VBXFindFile(QStringLiteral("grid.vbx"), {a.path()}), QString());
    // A directory of that name is not the file.
    ASSERT_TRUE(QDir(a.path()).mkdir(QStringLiteral("grid.vbx")));
    EXPECT_EQ(VBXFindFile(QStringLiteral("grid.vbx"), {a.path()}), QString());
}

TEST(VbxLoad, FoundAlongPathLoadedAndCounted)
{
    PathGuard path({QStringLiteral(PIXVAL_BIN_DIR)});
    const unsigned first = LoadVBXFile(QStringLiteral("GRID.VBX"));
    // Results up to 32 are error codes, so anything above means the module is loaded.
    EXPECT_GT(first, 32u);
    // A second load returns the same value and raises the count to two. That is why two unloads
    // succeed below and the third finds nothing left to release.
    EXPECT_EQ(LoadVBXFile(kGridModule), first); // the same file, however named
    EXPECT_TRUE(UnloadVBXFile(QStringLiteral("grid.vbx")));
    EXPECT_TRUE(UnloadVBXFile(QStringLiteral("grid.vbx")));
    EXPECT_FALSE(UnloadVBXFile(QStringLiteral("grid.vbx")));
}

TEST(VbxLoad, FilesThatAreNotControlModulesAreNotLoadable)
{
    QTemporaryDir dir;
    // Named grid.vbx so that the file serves twice: loaded by its full path, and found ahead of
    // the real module when its directory leads PATH.
    const QString text = dir.filePath(QStringLiteral("grid.vbx"));
    Write(text, "this is not a module\n");
    const QString noEntry = QStringLiteral(VBX_NOENTRY_MODULE);
    struct Case {
        QString name;
        QStringList front;
        unsigned expected;
    } cases[] = {
        {QStringLiteral("nothere.vbx"), {}, VBX_LOAD_FILE_NOT_FOUND},
        {dir.filePath(QStringLiteral("missing.vbx")), {}, VBX_LOAD_FILE_NOT_FOUND},
        {text, {}, VBX_LOAD_INVALID_FORMAT},
        // The first file found is the one: a good module later on PATH does not count.
        {QStringLiteral("grid.vbx"), {dir.path(), QStringLiteral(PIXVAL_BIN_DIR)}, VBX_LOAD_INVALID_FORMAT},
        {noEntry, {}, VBX_LOAD_NO_ENTRY_POINT},
    };
    for (const Case &c : cases) {
        // Made anew for each case and undone at the end of the round, so one case's directories
        // never reach the next.
        PathGuard path(c.front);
        const unsigned result = LoadVBXFile(c.name);
        EXPECT_EQ(result, c.expected) << c.name.toStdString();
        EXPECT_LE(result, 32u);
    }
}

TEST(VbxEvents, NamesGetStableCaseBlindIds)
{
    const unsigned keyDown = AfxRegisterVBEvent("KEYDOWN");
    const unsigned dblClick = AfxRegisterVBEvent("DBLCLICK");
    EXPECT_NE(keyDown, 0u);
    EXPECT_NE(keyDown, dblClick);
    EXPECT_EQ(AfxRegisterVBEvent("dblclick"), dblClick);
    EXPECT_EQ(VBXRegisteredEventId("DblClick"), dblClick);
    // Looking a name up does not register it, and 0 means no id. Registered events must therefore
    // get ids other than 0.
    EXPECT_EQ(VBXRegisteredEventId("NEVER_REGISTERED"), 0u);
}

// A dialog-like host: a widget that is a command target.
class Host : public QWidget, public CCmdTarget {
public:
    // Keeps the id and code of each notification in order, but the name and control of the last
    // one only. The name is copied into a string, so it can be compared after the call has
    // returned; null params leave it empty.
    bool OnNotify(UINT controlId, UINT code, void *params) override
    {
        notified.push_back({controlId, code});
        const auto *event = static_cast<CVBEventParams *>(params);
        lastEvent = event ? event->eventName : "";
        lastControl = event ? event->control : nullptr;
        return true;
    }
    std::vector<std::pair<UINT, UINT>> notified;
    std::string lastEvent;
    void *lastControl = nullptr;
};

// A wrapper that sees the routed messages and keeps Page Down for itself.
class Wrapper : public CVBControl {
public:
    // Messages are recorded before anything is decided, so a swallowed one is seen too. Page Down
    // returns without DefWindowProc and so never gets to the module; for VBX_WM_GETDLGCODE the
    // arrow key bit is added to the module's own answer.
    long WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        seen.push_back(message);
        if (message == VBX_WM_KEYDOWN && wParam == VK_NEXT)
            return 0;
        const long result = DefWindowProc(message, wParam, lParam);
        return message == VBX_WM_GETDLGCODE ? result | DLGC_WANTARROWS : result;
    }
    std::vector<unsigned> seen;
};

TEST(VbxControl, PropertiesEventsAndWrapperOverTheGridModule)
{
    // The code the host must receive for the double click at the end of the test.
    const unsigned dblClick = AfxRegisterVBEvent("DBLCLICK");
    Host host;
    host.resize(300, 300);
    Wrapper grid;
    ASSERT_TRUE(grid.Create(kGridModule, QStringLiteral("Grid"), &host, 114, QRect(0, 0, 200, 203)));
    // The control id passed to Create, in decimal, becomes the widget's object name.
    EXPECT_EQ(grid.GetSafeHwnd()->objectName(), QStringLiteral("114"));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    EXPECT_TRUE(grid.SetNumProperty("Rows", 50));
    EXPECT_TRUE(grid.SetNumProperty("Cols", 2));
    EXPECT_TRUE(grid.SetNumProperty("ColWidth", VBXPixelsToTwips(80, false), 1));
    EXPECT_EQ(grid.GetNumProperty("ColWidth", 1), VBXPixelsToTwips(80, false));
    // Rows count from 0, so with 50 rows the last is 49 and 50 is one too many. The setter only
    // returns false; the reason is read from LastPropertyResult.
    EXPECT_FALSE(grid.SetNumProperty("Row", 50));
    EXPECT_EQ(grid.LastPropertyResult(), VBX_ERR_RANGE);
    EXPECT_TRUE(grid.SetNumProperty("Row", 3));
    EXPECT_TRUE(grid.SetStrProperty("Text", QStringLiteral("2.5")));
    EXPECT_EQ(grid.GetStrProperty("Text"), QStringLiteral("2.5"));
    // Starts as true so that the check below proves the call cleared it; the 0 returned could also
    // be a real value.
    bool ok = true;
    EXPECT_EQ(grid.GetNumProperty("NoSuchThing", 0, &ok), 0);
    EXPECT_FALSE(ok);

    grid.GetSafeHwnd()->setFocus();
    // The key passes through Wrapper and on to the module, which moves Row from 3 to 4.
    QTest::keyClick(grid.GetSafeHwnd(), Qt::Key_Down);
    EXPECT_EQ(grid.GetNumProperty("Row"), 4);
    // Wrapper keeps this key for itself, so Row must still be 4.
    QTest::keyClick(grid.GetSafeHwnd(), Qt::Key_PageDown);
    EXPECT_EQ(grid.GetNumProperty("Row"), 4);
    EXPECT_NE(std::find(grid.seen.begin(), grid.seen.end(), VBX_WM_KEYUP), grid.seen.end());
    // A message sent to the control passes through the wrapper too.
    grid.seen.clear();
    grid.SendMessage(VBX_WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(grid.seen, std::vector<unsigned>{VBX_WM_VSCROLL});
    EXPECT_EQ(grid.GetNumProperty("TopRow"), 1);

    auto *table = grid.GetSafeHwnd();
    // A Qt scroll area takes its mouse events on the viewport child, so the click goes there and
    // not to the table widget itself.
    QTest::mouseDClick(table->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport")), Qt::LeftButton, {},
                       QPoint(10, 10));
    // Exactly one: the keys and the scrolling before it must not have notified the host. Stopping
    // here also protects the access to the first element.
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0], std::make_pair(UINT{114}, dblClick));
    EXPECT_EQ(host.lastEvent, "DBLCLICK");
    EXPECT_EQ(host.lastControl, &grid);
    EXPECT_EQ(grid.GetNumProperty("Row"), 1);
}

TEST(VbxControl, ControlGoneBeforeItsHostObject)
{
    // On the heap so that it can be destroyed while grid still lives. The control's widget goes
    // with its parent, and the wrapper must then report itself unbound and answer calls with false
    // or 0.
    auto host = std::make_unique<Host>();
    CVBControl grid;
    ASSERT_TRUE(grid.Create(kGridModule, QString(), host.get(), 7, QRect(0, 0, 100, 100)));
    host.reset();
    EXPECT_FALSE(grid.IsBound());
    EXPECT_FALSE(grid.SetNumProperty("Rows", 3));
    EXPECT_EQ(grid.SendMessage(VBX_WM_GETDLGCODE), 0);
}

TEST(VbxControl, UnknownClassIsNotCreated)
{
    QWidget host;
    CVBControl grid;
    // Here the module loads but has no such class; in the last check the module file itself is
    // missing. Either way Create returns false, and the same object can be tried again.
    EXPECT_FALSE(grid.Create(kGridModule, QStringLiteral("Gauge"), &host, 1, QRect()));
    EXPECT_FALSE(grid.IsBound());
    QTemporaryDir dir;
    EXPECT_FALSE(grid.Create(dir.filePath(QStringLiteral("absent.vbx")), QStringLiteral("Grid"), &host, 1, QRect()));
}

} // namespace
