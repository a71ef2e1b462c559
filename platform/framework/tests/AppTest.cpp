/*
 * Runs the application object with real frames, menus and form views, and with profile files in
 * temporary directories. The profile tests write a file, go through load, change and exit, then
 * compare the bytes left on disk. The menu and form tests register string, menu and dialog
 * resources first, because frames and views look them up by id, and clear these shared tables at
 * the end. The unreadable-profile test does its work in a child process when started as root, as
 * file permissions would not stop root.
 */
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FormView.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/StringTable.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A failed ASSERT_TRUE leaves only this helper, not the test that called it; it also needs the
// void return type.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FrameworkApp, ProfileInTheConfigDirectoryIsReadThroughJunkAndRewrittenSound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).toStdString());
    const QString ini = dir.filePath("PIXVAL.INI");
    // The explicit length keeps the NUL inside the junk, where a plain string would end; it counts
    // nine characters and the literal's closing NUL. The entries skip File2, so the reader must go
    // past a gap, and the rewritten file must number them without one.
    WriteFile(ini, QByteArray("\x01\x02junk\0\xff\n", 10) + QByteArray(10000, 'z') +
                       "\n[Recent File List]\r\n"
                       "File1=/g/one.bmp\r\nFile3=/g/three.pcx\r\nnonsense\r\n");
    CWinApp app;
    // Set beforehand, so that InitModuleNames keeps it and does not take the test program's name.
    app.m_exeName = "PIXVAL";
    app.InitModuleNames();
    EXPECT_EQ(app.m_profileName, ini);
    app.LoadStdProfileSettings(4);
    ASSERT_TRUE(app.m_pRecentFileList);
    EXPECT_EQ(app.m_pRecentFileList->Paths(), QStringList({"/g/one.bmp", "/g/three.pcx"}));
    app.AddToRecentFileList("/g/new.bmp");
    app.ExitInstance();
    EXPECT_EQ(ReadFile(ini), "[Recent File List]\r\nFile1=/g/new.bmp\r\nFile2=/g/one.bmp\r\nFile3=/g/three.pcx\r\n");

    // The list is written back at the end even when it is empty.
    CWinApp unused;
    // "sub" does not exist, so the save also has to create the directory.
    unused.m_profileName = dir.filePath("sub/UNUSED.INI");
    unused.LoadStdProfileSettings(4);
    unused.ExitInstance();
    EXPECT_EQ(ReadFile(unused.m_profileName), "[Recent File List]\r\n");

    // Without XDG_CONFIG_HOME the file lives in ~/.config.
    const ScopedEnv noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    // Only the exe name is preset, so the profile and help paths must both be derived from it.
    CWinApp other;
    other.m_exeName = "INSTALL";
    other.InitModuleNames();
    EXPECT_EQ(other.m_profileName, QDir::homePath() + "/.config/INSTALL.INI");
    EXPECT_TRUE(other.m_helpFilePath.endsWith("/INSTALL.HLP"));
}

// What a program run finds in a profile it cannot read, and what it leaves there. As root the
// run goes on as the user nobody, for whom a file without read permission is unreadable.
int RunOnUnreadableProfile(const QString &ini)
{
    const auto run = [&ini] {
        CWinApp app;
        app.m_profileName = ini;
        app.LoadStdProfileSettings(4);
        // The file does hold a Magnifier entry, so getting the fallback "none" shows that nothing
        // was read.
        const bool readNothing = app.GetProfileString("Settings", "Magnifier", "none") == "none";
        const bool wroteNothing = !app.WriteProfileString("Settings", "Magnifier", "0");
        app.AddToRecentFileList("/g/new.bmp");
        app.ExitInstance();
        return readNothing && wroteNothing ? 0 : 1;
    };
    if (::geteuid() != 0)
        return run();
    // Privileges are dropped in a child, as the test process could not get them back. The child
    // leaves through _exit, so it does not go on to run the remaining tests or the parent's exit
    // handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Code 99
        // tells a failed switch from 1, a failed check.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(run());
    }
    int status = 0;
    // -1 stands for a child that could not be started, waited for or that ended by a signal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A profile that is there but cannot be read is neither read nor replaced by one holding only
// what the program changed.
TEST(FrameworkApp, AProfileThatCannotBeReadIsLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each hex digit 7 is read 4 + write 2 + execute 1, for owner, user, group and others. With
    // the directory open to all, the file's own permissions are the only obstacle for the other
    // user.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString ini = dir.filePath("PIXVAL.INI");
    const QByteArray kept = "[Settings]\r\nMagnifier=1\r\n\r\n[Recent File List]\r\nFile1=/g/one.bmp\r\n";
    WriteFile(ini, kept);
    if (::geteuid() == 0) {
        // The user the child becomes must own the file, so that the run resembles an ordinary one
        // where the owner lacks permission.
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions()));
    EXPECT_EQ(RunOnUnreadableProfile(ini), 0) << "the profile was read or written";
    // Gives the permission back, or ReadFile would return nothing when the test does not run as
    // root.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadFile(ini), kept);
}

TEST(FrameworkApp, RecentFileMenuShowsEntriesOrAGreyedPlaceholder)
{
    CStringTable::Register({{2, "Pixval\nUntitled\nPIXVAL Document"}});
    AfxResources::RegisterMenu(2, {MenuItemDef::Popup("&File", {{ID_FILE_NEW, "&New"},
                                                                MenuItemDef::Separator(),
                                                                {ID_FILE_MRU_FILE1, "Recent File", true},
                                                                MenuItemDef::Separator(),
                                                                {ID_APP_EXIT, "E&xit"}})});
    QTemporaryDir dir;
    CWinApp app;
    app.m_profileName = dir.filePath("PIXVAL.INI");
    // No profile file exists yet, so the list starts out empty and the menu has just its
    // placeholder.
    app.LoadStdProfileSettings(4);
    CFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(2));
    QMenu *file = frame.menuBar()->actions().front()->menu();
    auto texts = [file] {
        QStringList t;
        for (QAction *a : file->actions())
            if (!a->isSeparator())
                t << a->text() + (a->isEnabled() ? "" : " (greyed)");
        return t;
    };
    // Emitting the signal by hand runs the update that opening the menu would, without showing it.
    emit file->aboutToShow();
    EXPECT_EQ(texts(), QStringList({"&New", "Recent File (greyed)", "E&xit"}));
    app.AddToRecentFileList("/a/b&c.bmp");
    app.AddToRecentFileList("/a/second.bmp");
    emit file->aboutToShow();
    // Newest first. The leading "&1" makes the digit a mnemonic, and the "&" in the path is
    // doubled so that it shows as a character.
    EXPECT_EQ(texts(), QStringList({"&New", "&1 /a/second.bmp", "&2 /a/b&&c.bmp", "E&xit"}));
    // Index 0 twice empties the list, since the second entry moves up after the first removal.
    app.m_pRecentFileList->Remove(0);
    app.m_pRecentFileList->Remove(0);
    emit file->aboutToShow();
    EXPECT_EQ(texts(), QStringList({"&New", "Recent File (greyed)", "E&xit"}));
    // The resource tables outlive the test, and the next one registers id 2 again with other
    // contents.
    AfxResources::Clear();
    CStringTable::Clear();
}

namespace {

constexpr UINT IDC_DEST = 102;
constexpr UINT IDC_OK = 104;

struct EmptyDoc : CDocument {};

struct Form : CFormView {
    Form() : CFormView(101)
    {
        // UpdateData(true) copies the edit field into m_dest through DoDataExchange, so the test
        // can see both that the button fired and what was typed.
        RegisterCommand(IDC_OK, [this] {
            UpdateData(true);
            ++oks;
        });
    }
    QString m_dest = "c:\\pixval";
    int oks = 0;
    void DoDataExchange(CDataExchange *pDX) override { DDX_Text(pDX, IDC_DEST, m_dest); }
};

// The template creates the view through a factory, so this is how the test gets hold of it; not
// owned.
Form *g_form = nullptr;

struct NoMenuFrame : CFrameWnd {
    bool PreCreateWindow(CREATESTRUCT &cs) override
    {
        CFrameWnd::PreCreateWindow(cs);
        // Set after the base call, so that the base cannot put it back.
        cs.hasMenu = false;
        return true;
    }
};

} // namespace

TEST(FrameworkApp, FormViewInAFrameWithoutMenu)
{
    // The second field, the document name, is a single space, so the title is "Pixval Install", "
    // - " and that space: two blanks at the end.
    CStringTable::Register({{2, "Pixval Install\n \nINSTAL Document"}});
    // Registered under the frame's id, so an empty menu bar later can only come from hasMenu.
    AfxResources::RegisterMenu(2, {MenuItemDef::Popup("&File", {{ID_FILE_NEW, "&New"}})});
    DialogTemplate form;
    form.child = true;
    form.rect = QRect(0, 0, 258, 180);
    form.controls = {{ControlKind::DefPushButton, IDC_OK, "OK", QRect(56, 160, 50, 14), WS_TABSTOP},
                     {ControlKind::Edit, IDC_DEST, {}, QRect(2, 105, 145, 13), WS_BORDER | WS_TABSTOP}};
    AfxResources::RegisterDialog(101, form);
    // Any prompt raised during the test is answered here instead of waiting for a user.
    ScriptedPrompts prompts;
    CWinApp app;
    auto *docTemplate = new CSingleDocTemplate(
        2, [] { return new EmptyDoc; }, [] { return new NoMenuFrame; }, [] { return g_form = new Form; });
    // The application now owns the template; the raw pointer stays usable as long as `app` lives.
    app.AddDocTemplate(docTemplate);
    app.OnFileNew();
    CFrameWnd *frame = docTemplate->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Pixval Install -  ");
    EXPECT_TRUE(frame->menuBar()->actions().isEmpty());
    auto *edit = qobject_cast<QLineEdit *>(g_form->GetDlgItem(IDC_DEST));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "c:\\pixval");

    // Makes the frame wider but lower than the form, so one call shows both that fitting shrinks
    // the width and that it does not grow the height.
    frame->resize(900, 100);
    frame->RecalcLayout();
    const int heightBefore = g_form->height();
    g_form->ResizeParentToFit(true);
    // Dialog units depend on the font, so the expected size is converted rather than written in
    // pixels.
    const QSize formSize = DialogUnitsToPixels(QSize(258, 180));
    EXPECT_EQ(g_form->size().width(), formSize.width()); // wider than the form: shrinks
    EXPECT_EQ(g_form->size().height(), heightBefore);    // lower than the form: stays
    // Confirms the starting point: had the view been as high as the form, an unchanged height
    // would prove nothing.
    EXPECT_LT(heightBefore, formSize.height());

    edit->setText("d:\\target");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return); // Enter presses the default button
    EXPECT_EQ(g_form->oks, 1);
    EXPECT_EQ(g_form->m_dest, "d:\\target");
    AfxResources::Clear();
    CStringTable::Clear();
}
