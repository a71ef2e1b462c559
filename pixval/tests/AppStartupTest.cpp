// Start and end of the digitizer with its real application object: the grid-control check,
// the first window, the dialog colours, the recent-file list across a restart, and the save
// question when the window closes.

#include "pixval/MainFrame.h"
#include "pixval/PixvalApp.h"

#include "framework/Dialog.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/testing/ScriptedPrompts.h"
#include "vbx/Vbx.h"

#include "tests/support/app/RunningApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Drives one application object through start, use and end, and checks what is left on screen, in
// the menus and in the profile file. A test starts a run, acts through m_app, and reads the
// messages from a ScriptedPrompts it made beforehand. Ending the run comes before the profile is
// read back, and the same fixture can then start again on the same configuration files, which is
// how a restart is played. gtest builds a new fixture for each test, so runs share files only
// within one test.
class AppStartup : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an unusable
    // environment.
    void SetUp() override { ASSERT_TRUE(m_running.IsValid()); }

    // Has to be called before Start(), which is where the grid control is looked for.
    void GridOnPath(bool found) { m_running.GridOnPath(found); }
    // Takes over the application pointer even when starting fails, because the test without the
    // grid control still reads m_app afterwards.
    bool Start()
    {
        const bool started = m_running.Start();
        m_app = m_running.App();
        return started;
    }
    // Clears m_app so that nothing reaches the ended run through it; call Start() again before
    // using it.
    void End()
    {
        m_running.End();
        m_app = nullptr;
    }

    // Gives an empty string if the file cannot be opened. Latin-1 turns each byte into one
    // character, and without text mode the "\r\n" ends stay, so tests can look for NULs, line ends
    // and sizes.
    QString ProfileText() const
    {
        QFile file(m_running.ConfigFile(QStringLiteral("PIXVAL.INI")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    RunningApp m_running;
    CPixvalApp *m_app = nullptr;
};

TEST_F(AppStartup, ShowsAnEmptyUntitledDocumentInLightGreyDialogs)
{
    // Made before Start(), so that messages shown during start-up are recorded too.
    ScriptedPrompts prompts;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompts.MessageTexts().isEmpty()) << prompts.MessageTexts().join(QLatin1Char('|')).toStdString();
    auto *frame = dynamic_cast<CMainFrame *>(m_app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Pixval - Untitled"));
    EXPECT_TRUE(frame->isVisible());
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified());
    EXPECT_EQ(m_app->m_appName, QStringLiteral("PIXVAL Windows Application"));
    EXPECT_EQ(CDialog::BackgroundColor(), RGB(192, 192, 192));
    EXPECT_TRUE(m_app->m_profileName.endsWith(QStringLiteral("/PIXVAL.INI")));
    // The desktop entry a Wayland compositor matches the window to, and the one installed.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.pixval.Pixval"));
    QFile entry(QStringLiteral(PIXVAL_SOURCE_DIR "/desktop/") + QGuiApplication::desktopFileName() +
                QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray entryText = entry.readAll();
    // The newlines on both sides make this match a whole line, not part of a longer value.
    EXPECT_TRUE(entryText.contains("\nStartupWMClass=pixval\n")) << "X11 matches by the window class";
    // The grid's events, as the Edit Data dialog finds them again by name.
    EXPECT_EQ(VBN_DBLCLICK, AfxRegisterVBEvent("DBLCLICK"));
    EXPECT_EQ(VBN_KEYDOWN, AfxRegisterVBEvent("KEYDOWN"));
    EXPECT_EQ(VBN_KEYPRESS, AfxRegisterVBEvent("KEYPRESS"));
    // The comparisons above would also hold if every name gave the same number, so the three must
    // differ as well.
    EXPECT_TRUE(VBN_KEYDOWN != VBN_DBLCLICK && VBN_DBLCLICK != VBN_KEYPRESS && VBN_KEYDOWN != VBN_KEYPRESS);
}

TEST_F(AppStartup, WithoutTheGridControlOnlyTheMessageIsShown)
{
    GridOnPath(false);
    ScriptedPrompts prompts;
    EXPECT_FALSE(Start());
    // Fatal on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    const MessageBoxRequest &box = prompts.MessageBoxes().front();
    EXPECT_EQ(box.text, QStringLiteral("Cannot load GRID.VBX.\nPlease place the file on the path.\n"));
    EXPECT_EQ(box.caption, QStringLiteral("PIXVAL Windows Application"));
    EXPECT_EQ(box.type, MB_OK) << "OK only, no icon";
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(AppStartup, RecentFilesKeepFourNewestFirstAcrossARestart)
{
    ScriptedPrompts prompts;
    ASSERT_TRUE(Start());
    QStringList paths;
    // One file more than the list keeps: plot1 (paths[0]) is the oldest and drops out, plot5
    // (paths[4]) becomes File1 and plot2 (paths[1]) File4.
    for (int i = 1; i <= 5; ++i) {
        paths << m_running.ConfigFile(QStringLiteral("plot%1.bmp").arg(i));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_app->AddToRecentFileList(paths.back());
    }
    End();

    const QString ini = ProfileText();
    EXPECT_TRUE(ini.contains(QStringLiteral("[Recent File List]"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("File1=") + paths[4])) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("File4=") + paths[1])) << ini.toStdString();
    EXPECT_FALSE(ini.contains(paths[0] + QLatin1Char('\r'))) << "the oldest is pushed out";

    ASSERT_TRUE(Start());
    ASSERT_NE(m_app->m_pRecentFileList, nullptr);
    EXPECT_EQ(m_app->m_pRecentFileList->Paths(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));

    // The File menu lists them between its separators once it opens, by name for files of the
    // current directory.
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_running.ConfigPath()));
    QMenu *file = m_app->m_pMainWnd->menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    // Stands in for the user opening the menu, without showing it; the entries are read only after
    // this.
    emit file->aboutToShow();
    QStringList texts;
    // Separators become "-" so that the comparison also covers where the recent files sit.
    for (QAction *a : file->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QDir::setCurrent(previousDir);
    const QStringList expected = {"&New\tCtrl+N", "&Load Bitmap\tCtrl+O", "&Save\tCtrl+S", "Save &As...",  "-",
                                  "&1 plot5.bmp", "&2 plot4.bmp",         "&3 plot3.bmp",  "&4 plot2.bmp", "-",
                                  "E&xit"};
    EXPECT_EQ(texts, expected) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(AppStartup, ADamagedProfileNeitherStopsStartUpNorSurvivesTheEnd)
{
    // The first entry needs its explicit length: it begins with a NUL, at which a plain C string
    // would end. The others are an overlong path, a profile without the section, and missing files
    // with a number beyond the four kept.
    const QByteArray junk[] = {
        QByteArray("\x00\xff\xfe[Recent\x01File List]\r\n\x7f=\x00\n", 18),
        QByteArray("[Recent File List]\r\nFile1=") + QByteArray(100000, 'x') + "\r\n",
        QByteArray("[Other]\r\nkey=value\r\n"),
        QByteArray("[Recent File List]\r\nFile1=/nowhere/missing.bmp\r\nFile9=/nowhere/also.bmp\r\n"),
    };
    for (const QByteArray &content : junk) {
        {
            // The inner block closes the file, and so flushes it, before Start() reads it;
            // Truncate drops what the previous round wrote.
            QFile file(m_running.ConfigFile(QStringLiteral("PIXVAL.INI")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        ScriptedPrompts prompts;
        ASSERT_TRUE(Start()) << content.left(40).toStdString();
        EXPECT_TRUE(prompts.MessageTexts().isEmpty());
        const QString kept = m_running.ConfigFile(QStringLiteral("kept.bmp"));
        m_app->AddToRecentFileList(kept);
        End();
        const QString ini = ProfileText();
        // The new file must directly follow the section line, whether the section was damaged,
        // absent or already had a File1.
        EXPECT_TRUE(ini.contains(QStringLiteral("[Recent File List]\r\nFile1=") + kept + QStringLiteral("\r\n")))
            << ini.left(200).toStdString();
        EXPECT_FALSE(ini.contains(QChar(0))) << "rewritten sound";
        // The run of x alone is 100000 characters, so a profile still holding it could not be
        // shorter than that.
        EXPECT_LT(ini.size(), 100000) << "the overlong entry is not written back";
    }
}

TEST_F(AppStartup, ClosingAModifiedDocumentAsksAndCancelKeepsTheProgram)
{
    ScriptedPrompts prompts;
    ASSERT_TRUE(Start());
    auto *frame = m_app->m_pMainWnd;
    // Set by hand, because a newly started document is unmodified.
    frame->GetActiveDocument()->SetModifiedFlag(true);

    // Queued before the command, as the question is answered while the command or the event
    // processing after it runs.
    prompts.QueueMessageBoxAnswer(IDCANCEL);
    m_app->SendCommand(ID_APP_EXIT);
    QApplication::processEvents();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_TRUE(prompts.MessageBoxes()[0].text.startsWith(QStringLiteral("Save Changes to ")))
        << prompts.MessageBoxes()[0].text.toStdString();
    EXPECT_EQ(prompts.MessageBoxes()[0].Buttons(), MB_YESNOCANCEL);
    EXPECT_TRUE(frame->isVisible());

    // After No the frame goes: hidden at once, deleted once events are processed.
    QPointer<QWidget> closing(frame);
    prompts.QueueMessageBoxAnswer(IDNO);
    frame->close();
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    QApplication::processEvents();
    // The count runs over both attempts: one question for the cancelled exit, one for this close,
    // and none more while the frame is deleted.
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u);
}

} // namespace
