/*
 * Runs the real Qt message boxes and file dialogs and checks both what they show and what they
 * return. Each test first arms WhenShown with an action, then makes the blocking call; the action
 * runs inside that call, records what is on the screen and closes the dialog. Results are compared
 * after the call returns. The dialog colours and the application style are shared by the whole
 * program, so a test that depends on them sets them itself.
 */
#include "framework/Dialog.h"
#include "framework/UserPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The Qt side of the seam: there is no script to answer these, so a short polling timer acts on the
// dialog once it runs.
namespace {

// Call this before the blocking call, whose event loop fires the timer. The action runs once, for
// the first active modal widget of the given type; until then the timer keeps trying. Whatever the
// action captures by reference must outlive the blocking call.
template <class Dialog>
void WhenShown(std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so that events processed inside it can't start it a
            // second time. The timer has no parent and is in the middle of its own signal, so it
            // is deleted later and not at once.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace

TEST(FrameworkQtPrompts, MessageBoxShowsButtonsCaptionIconAndTheDialogColours)
{
    CDialog::SetDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    QString seen;
    QColor background;
    WhenShown<QMessageBox>([&seen, &background](QMessageBox *box) {
        // Read while the box is up. The last two parts are the icon's number and the count of
        // buttons, 3 for Yes, No and Cancel.
        seen = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->icon());
        seen += "|" + QString::number(box->buttons().size());
        background = box->palette().color(box->backgroundRole());
        box->button(QMessageBox::No)->click();
    });
    MessageBoxRequest request;
    request.text = "Save Changes to X?";
    request.caption = "PIXVAL Windows Application";
    request.type = MB_YESNOCANCEL | MB_ICONQUESTION;
    EXPECT_EQ(UserPrompts::Current().MessageBox(request), IDNO);
    EXPECT_EQ(seen, "PIXVAL Windows Application|Save Changes to X?|" + QString::number(QMessageBox::Question) + "|3");
    EXPECT_EQ(background, QColor(192, 192, 192));
}

// A style that gives the buttons of dialog button boxes icons, as some desktops' styles do.
class IconButtonsStyle : public QProxyStyle {
public:
    // Changes one hint and passes the others on to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST(FrameworkQtPrompts, MessageBoxButtonsArePlainWhateverTheStyle)
{
    // Only the name is kept, because setStyle deletes the style it replaces; the old one is made
    // anew from its name at the end.
    const QString previousName = QApplication::style()->name();
    QApplication::setStyle(new IconButtonsStyle);
    // Stays false if the action never runs, so a box that was not seen can't pass.
    bool plainButton = false;
    WhenShown<QMessageBox>([&](QMessageBox *box) {
        plainButton = box->buttons().size() == 1 && box->buttons()[0]->icon().isNull();
        box->buttons()[0]->click();
    });
    MessageBoxRequest request;
    request.text = "No.";
    request.caption = "PIXVAL Windows Application";
    request.type = MB_OK | MB_ICONEXCLAMATION;
    EXPECT_EQ(UserPrompts::Current().MessageBox(request), IDOK);
    QApplication::setStyle(previousName);
    EXPECT_TRUE(plainButton);
}

// The replace question asks with No as the default: Enter keeps the file.
TEST(FrameworkQtPrompts, EnterAnswersTheDefaultButton)
{
    for (const UINT defaultButton : {MB_DEFBUTTON1, MB_DEFBUTTON2}) {
        // The key goes to the box itself and not to a button, so the default button has to answer
        // it.
        WhenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
        MessageBoxRequest request;
        request.text = "x already exists.\nDo you want to replace it?";
        request.caption = "File Save As";
        request.type = MB_YESNO | MB_ICONEXCLAMATION | defaultButton;
        // Yes is the first button and No the second, so MB_DEFBUTTON2 makes Enter answer IDNO.
        EXPECT_EQ(UserPrompts::Current().MessageBox(request), defaultButton == MB_DEFBUTTON2 ? IDNO : IDYES);
    }
}

TEST(FrameworkQtPrompts, OpenDialogGivesTheChosenPathAndShowsTheDescriptions)
{
    QTemporaryDir dir;
    // The files must exist, since the request below asks for OFN_FILEMUSTEXIST.
    for (const char *name : {"PLOT.BMP", "scan.pcx", "notes.txt"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    CDialog::SetDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    QStringList filters;
    QColor background;
    WhenShown<QFileDialog>([&filters, &background](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        background = dialog->palette().color(dialog->backgroundRole());
        dialog->selectFile("PLOT.BMP");
        // QFileDialog makes accept protected, but QDialog has it public. The call is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    FileDialogRequest request;
    request.open = true;
    request.title = "File Open";
    // The closing slash makes this a folder with no proposed file name.
    request.initialPath = dir.path() + "/";
    request.flags = OFN_FILEMUSTEXIST;
    // Descriptions and patterns alternate between the bars, and a double bar ends the list: two
    // pairs here, hence two filters. The blanks around the bars are not part of the entries.
    request.filters = ParseFileFilter("Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | All files (*.*) | *.*||");
    const auto chosen = UserPrompts::Current().FileDialog(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, dir.filePath("PLOT.BMP"));
    // Counted from 1, so the first filter is 1 and not 0.
    EXPECT_EQ(chosen->filterIndex, 1);
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("Bitmap files (*.BMP, *.DIB)")) << filters[0].toStdString();
    EXPECT_EQ(background, QColor(192, 192, 192));
}

// Save As with a type that has an extension of its own: choosing it gives the proposed name that
// extension, a name typed without one gets it, and the answer says which type was chosen.
TEST(FrameworkQtPrompts, ChoosingASaveTypeGivesItsExtension)
{
    QTemporaryDir dir;
    const struct {
        const char *typed; // nullptr: the proposal as it is
        int choice;        // the type the user picks, counted from 1
        const char *saved;
    } cases[] = {
        {nullptr, 2, "PLOT.CSV"},
        {nullptr, 1, "PLOT.TXT"},
        {"points", 2, "points.CSV"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        QString shownName;
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            // These are the object names inside Qt's own file dialog; a native one of the desktop
            // would have no such widgets.
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(types && name);
            if (c.typed)
                name->setText(QString::fromLatin1(c.typed));
            types->setCurrentIndex(c.choice - 1);
            // Setting the index from code does not emit activated, which Qt sends only for a
            // choice by the user.
            emit types->activated(c.choice - 1); // as a pick with the mouse
            // Read before accept, to show that the field already follows the chosen type while the
            // dialog is open.
            shownName = name->text();
            static_cast<QDialog *>(dialog)->accept();
        });
        FileDialogRequest request;
        request.open = false;
        request.initialPath = dir.filePath("PLOT.TXT");
        request.filters = ParseFileFilter("All Files (*.*)|*.*|Comma-separated values (*.CSV)|*.CSV||");
        const auto chosen = UserPrompts::Current().FileDialog(request);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->filterIndex, c.choice);
        EXPECT_EQ(chosen->path, dir.filePath(c.saved));
        // Checked for the proposed name only; for a typed name just the returned path has to carry
        // the extension.
        if (!c.typed) {
            EXPECT_EQ(shownName, QString::fromLatin1(c.saved)) << "the name in the field follows the type";
        }
    }
}

TEST(FrameworkQtPrompts, CancelGivesNothing)
{
    WhenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    FileDialogRequest request;
    request.open = false;
    request.initialPath = "Untitled";
    // Cancelling gives an empty optional, not a result with an empty path.
    EXPECT_FALSE(UserPrompts::Current().FileDialog(request).has_value());
}
