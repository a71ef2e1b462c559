/*
 * Drives the installer's form and About dialog through their real widgets and checks what the user
 * sees and what reaches the disk. The fixture supplies a temporary home that serves as drive C:,
 * and the tests that touch the form's controls call OnInitialUpdate first, so that the fields are
 * filled from the path members. Clicking OK runs the whole installation inside the click, so
 * message box answers are queued beforehand and the results are read afterwards from the fields,
 * the recorded prompts and the temporary directories.
 */
#include "AboutDlg.h"
#include "InstallResources.h"
#include "InstallSteps.h"
#include "InstallView.h"

#include "InstallFixture.h"

#include "dde/testing/DdeTesting.h"
#include "dos/DosRuntime.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

class InstallShell : public InstallFixture {
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        RegisterInstallResources();
    }
    static QLineEdit *Edit(installview &view, UINT id) { return qobject_cast<QLineEdit *>(view.GetDlgItem(id)); }
};

TEST_F(InstallShell, TheFormShowsTheProgramsDirectoryAndTheDefaultDestination)
{
    installview view;
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Cuts the module name at its last backslash as the view's constructor does, so the
    // expectation follows wherever the test binary lies.
    const std::string self = dos::ModuleFileName().value();
    const QString expectedSource = QString::fromStdString(self.substr(0, self.rfind('\\')));
    ASSERT_NE(Edit(view, IDC_SOURCE_PATH), nullptr);
    EXPECT_EQ(Edit(view, IDC_SOURCE_PATH)->text(), expectedSource);
    EXPECT_EQ(Edit(view, IDC_DEST_PATH)->text(), "c:\\pixval");
    EXPECT_EQ(view.GetDlgItemText(IDC_STATUS), " ");
    EXPECT_EQ(qobject_cast<QPushButton *>(view.GetDlgItem(IDC_OK))->text(), "OK");
    EXPECT_EQ(qobject_cast<QPushButton *>(view.GetDlgItem(IDC_CANCEL))->text(), "Cancel");
    EXPECT_FALSE(Edit(view, IDC_SOURCE_PATH)->isReadOnly());
    EXPECT_EQ(Edit(view, IDC_DEST_PATH)->maxLength(), QLineEdit().maxLength()) << "no length limit";
}

TEST_F(InstallShell, TheSourceIsTheProgramsDirectoryOnItsDeepestDrive)
{
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // A: is the program's own directory: the source is the drive alone, without a backslash.
    WriteDrives("A=" + self.absolutePath() + "\n");
    // With the program directly under A:, its name has the form "A:\name"; the last backslash is
    // at index 2, and the two characters left of it are "A:".
    EXPECT_EQ(installview().m_sourcePath, "A:");
    // B: two levels above it: the directory under B's root.
    const QDir parent = self.absoluteDir();
    QDir grandParent = parent;
    ASSERT_TRUE(grandParent.cdUp());
    // WriteDrives rewrites the whole file, so the A: line is gone. A new view is needed as well,
    // because the source path is worked out only in the constructor.
    WriteDrives("B=" + grandParent.absolutePath() + "\n");
    EXPECT_EQ(installview().m_sourcePath, "B:\\" + parent.dirName());
}

TEST_F(InstallShell, ALongSourcePathIsShownFromItsDrive)
{
    installview view;
    // Set before OnInitialUpdate, which carries the member into the field; the directory need not
    // exist, since nothing is copied here.
    view.m_sourcePath = "Z:\\usr\\local\\lib\\x86_64-linux-gnu\\pixval\\installation\\set\\disk1";
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLineEdit *source = Edit(view, IDC_SOURCE_PATH);
    // Without an overflow the caret check below would say nothing about which end of the path is
    // visible.
    ASSERT_GT(source->fontMetrics().horizontalAdvance(source->text()), source->width()) << "the path overflows";
    // The field scrolls to keep its caret in sight; at the start, the drive letter is what shows.
    EXPECT_EQ(source->cursorPosition(), 0);
    EXPECT_EQ(Edit(view, IDC_DEST_PATH)->cursorPosition(), 0);
}

TEST_F(InstallShell, TabAndShiftTabGoRoundTheControlsInTemplateOrder)
{
    installview view;
    view.OnInitialUpdate();
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_EQ(QApplication::focusWidget(), view.GetDlgItem(IDC_DEST_PATH));
    // Both rounds start from the destination and end on it, so the second needs no setup of its
    // own.
    const struct {
        Qt::Key key;
        std::vector<UINT> order;
    } rounds[] = {
        {Qt::Key_Tab, {IDC_OK, IDC_CANCEL, IDC_SOURCE_PATH, IDC_DEST_PATH}},
        {Qt::Key_Backtab, {IDC_SOURCE_PATH, IDC_CANCEL, IDC_OK, IDC_DEST_PATH}},
    };
    for (const auto &round : rounds)
        for (const UINT id : round.order) {
            QTest::keyClick(QApplication::focusWidget(), round.key);
            EXPECT_EQ(QApplication::focusWidget(), view.GetDlgItem(id)) << "key " << round.key << ", control " << id;
        }
}

TEST_F(InstallShell, OkWithABadDestinationKeepsTheFormAndItsFields)
{
    installview view;
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ScriptedPrompts prompts;
    prompts.QueueMessageBoxAnswer(IDOK);
    // The blank makes CanNameInProgmanCommand refuse the path before CreateTargetDirectory runs,
    // which is why the home stays empty.
    Edit(view, IDC_DEST_PATH)->setText("c:\\my dir");
    // Takes the focus off the destination, so that finding it there later shows the failure branch
    // put it back.
    Edit(view, IDC_SOURCE_PATH)->setFocus();
    QTest::mouseClick(view.GetDlgItem(IDC_OK), Qt::LeftButton);

    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    const MessageBoxRequest &box = prompts.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Could not create target directory");
    EXPECT_EQ(box.caption, "Vektorum Install");
    EXPECT_EQ(box.Buttons(), MB_OK);
    EXPECT_EQ(box.Icon(), MB_ICONEXCLAMATION);
    // InstallFromForm stores the full path only after the directory is made, so a refusal leaves
    // the typed text.
    EXPECT_EQ(view.m_destPath, "c:\\my dir");
    EXPECT_EQ(Edit(view, IDC_DEST_PATH)->text(), "c:\\my dir");
    EXPECT_TRUE(Edit(view, IDC_DEST_PATH)->hasFocus());
    EXPECT_EQ(Tree(home.path()), Entries{}) << "nothing was made";
}

TEST_F(InstallShell, OkInstallsShowingEachFileOnTheStatusLine)
{
    dde::testing::PrivateBus bus;
    MakeInstallationSet(home.path() + "/setup");
    installview view;
    view.OnInitialUpdate();
    view.show();
    ScriptedPrompts prompts;
    QString statusDuringMessage;
    // The status has to be read while the message is up: it comes after the last copy and before
    // the form sends ID_FILE_CLOSE.
    prompts.QueueMessageBoxHandler([&](const MessageBoxRequest &) {
        statusDuringMessage = view.GetDlgItemText(IDC_STATUS);
        return IDOK;
    });
    Edit(view, IDC_SOURCE_PATH)->setText("c:\\setup");
    Edit(view, IDC_DEST_PATH)->setText("c:\\target");
    QTest::mouseClick(view.GetDlgItem(IDC_OK), Qt::LeftButton);

    EXPECT_EQ(prompts.MessageTexts(),
              QStringList{"Pixval successfully installed.  See file \"pixval.wri\" for help getting started"});
    // The last of the six names; the set has neither grid.vbx nor winhelp, and those are passed
    // over before the status line is touched.
    EXPECT_EQ(statusDuringMessage, "Copying register.txt");
    EXPECT_EQ(ReadFile(home.path() + "/target/readme.txt"), "bytes of readme.txt");
}

TEST_F(InstallShell, TheAboutBoxShowsTheProgramsIconNameAndVersion)
{
    ScriptedPrompts prompts;
    QString caption;
    QStringList texts;
    bool hasIcon = false;
    // Queued first because DoModal returns only once the dialog ends, here by the click on OK.
    prompts.QueueDialogAction([&](CDialog &dialog) {
        caption = dialog.windowTitle();
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            texts << label->text();
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(caption, "About INSTALL");
    EXPECT_TRUE(texts.contains("INSTALL Application Version 1.0")) << texts.join('|').toStdString();
    EXPECT_TRUE(hasIcon);
}
