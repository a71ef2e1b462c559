/*
 * Turns help requests into HTML pages in a single text pane. Request loads the named file and then
 * picks a topic or the contents; toolbar buttons and clicked links lead to the same Show methods.
 * Those build a page and hand it to Display together with a key, such as "contents" or "0x1e100".
 * The key is enough to build the page again, so the history keeps keys instead of HTML, and GoBack
 * turns a key back into a Show call.
 */
#include "help/viewer/HelpViewer.h"

#include "help/file/BoundedFile.h"
#include "help/viewer/HelpBrowser.h"
#include "help/WinHelp.h"
#include "help/viewer/WindowPlacement.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>
#include <QUrl>

namespace help {
namespace {

// The result is also a history key that GoBack hands to HelpFile::ParseContext, so it must stay in
// a form that is read there. 123136 gives "0x1e100".
QString Hex(unsigned long value) { return QStringLiteral("0x") + QString::number(value, 16); }

QString Page(const QString &body) { return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"); }

// Goes through QString::fromLatin1, so keep it to ASCII and write other characters as HTML
// entities; UTF-8 bytes would come out garbled.
const char *const kHelpOnHelp =
    "<h1>How to use Help</h1>"
    "<p>Help shows one topic at a time. A program opens the topic that fits what you are doing: "
    "press F1 on a highlighted menu item, in a dialog box or in the main window. Press Shift+F1, "
    "or click the program's help button, and then click a menu item, toolbar button or window "
    "to get help on it.</p>"
    "<h2>Moving around</h2>"
    "<ul>"
    "<li>Click an underlined word to go to the topic it names.</li>"
    "<li><b>Contents</b> shows the list of all topics of the help file.</li>"
    "<li><b>Back</b> returns to the topic you saw before.</li>"
    "<li><b>Help on Help</b> shows this page.</li>"
    "</ul>"
    "<p>The help window stays open while you work; the program brings it back with the next "
    "topic you ask for. Close it as any other window when you no longer need it.</p>";

} // namespace

HelpViewer::HelpViewer(QWidget *parent) : QMainWindow(parent), m_browser(new HelpBrowser(this))
{
    setWindowTitle(tr("Help"));
    setCentralWidget(m_browser);
    QToolBar *bar = addToolBar(tr("Help"));
    bar->setMovable(false);
    QAction *contents = bar->addAction(tr("&Contents"));
    m_back = bar->addAction(tr("&Back"));
    QAction *onHelp = bar->addAction(tr("&Help on Help"));
    m_back->setEnabled(false);
    connect(contents, &QAction::triggered, this, [this] { ShowContents(); });
    connect(m_back, &QAction::triggered, this, [this] { GoBack(); });
    connect(onHelp, &QAction::triggered, this, [this] { ShowHelpOnHelp(); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::FollowLink);
    resize(560, 480);
}

QString HelpViewer::ShownText() const { return m_browser->toPlainText(); }

// HELP_QUIT is answered before the file is looked at, so it works with an empty file name.
bool HelpViewer::Request(const QString &file, unsigned command, unsigned long context)
{
    if (command == HELP_QUIT)
        return false;
    // Needs no help file, so it comes before LoadFile and leaves the loaded file and its history
    // alone.
    if (command == HELP_HELPONHELP) {
        ShowHelpOnHelp();
        return true;
    }
    // LoadFile has already put up its error page, which answers the request. Returning false here
    // would make the callers end the program.
    if (!LoadFile(file))
        return true;
    // Every other command number, unknown ones included, opens the contents and ignores the
    // context.
    if (command == HELP_CONTEXT)
        ShowTopic(context);
    else
        ShowContents();
    return true;
}

void HelpViewer::PlaceOnScreen()
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the pointer lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect placed = PlaceInArea(size(), kFrameRoom, screen->availableGeometry());
    resize(placed.size());
    // The frame's corner goes there, as for the program's other windows it places.
    move(placed.topLeft());
    // Forces the native window to be created; before the first show windowHandle() could otherwise
    // be null and the frame position would not be set.
    winId();
    if (QWindow *window = windowHandle())
        window->setFramePosition(placed.topLeft());
}

void HelpViewer::Present()
{
    // Clears the minimized bit alone, so a window that was maximized before comes back maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// Makes the file the current one, or shows the error page and returns false. The state is reset
// before the result of the read is known: after a failure m_help may still hold the earlier file,
// and m_loaded being false keeps the Show methods from using it.
bool HelpViewer::LoadFile(const QString &file)
{
    // The same path again keeps the parsed file and the history, without reading the disk. After a
    // failed load m_loaded is false, so the same path is tried anew.
    if (m_loaded && file == m_file)
        return true;
    m_file = file;
    m_loaded = false;
    m_history.clear();
    m_back->setEnabled(false);
    m_browser->SetResourceFolder(QString());
    // Only a regular file of bounded size: a device, FIFO or endless file is refused at once.
    const BoundedFile::Result read = BoundedFile::Read(QFile::encodeName(file).toStdString(), kHelpFileLimit);
    if (file.isEmpty() || read.status != BoundedFile::Status::Ok) {
        setWindowTitle(tr("Help"));
        // Not remembered, because m_shown still holds the key of the page before and Display would
        // put it into the history just cleared.
        Display(QStringLiteral("missing-file"),
                Page(tr("<h1>Help file not found</h1><p>The help file \"%1\" cannot be found or "
                        "cannot be read.</p><p>Make sure the file is in the program's folder and "
                        "try again.</p>")
                         .arg(file.toHtmlEscaped())),
                false);
        return false;
    }
    m_help = HelpFile::Parse(read.bytes);
    m_browser->SetResourceFolder(QFileInfo(file).absolutePath());
    m_loaded = true;
    const QString title = QString::fromStdString(m_help.Title()).trimmed();
    // A file without a title, or with a blank one, is named by its file name.
    setWindowTitle(title.isEmpty() ? QFileInfo(file).fileName() : title);
    return true;
}

void HelpViewer::ShowContents()
{
    // The toolbar button stays usable after a failed load; the error page then remains.
    if (!m_loaded)
        return;
    const auto contents = m_help.Contents();
    if (!contents) {
        Display(
            QStringLiteral("missing-topic"),
            Page(tr("<h1>No contents</h1><p>The help file \"%1\" holds no topics.</p>").arg(m_file.toHtmlEscaped())));
        return;
    }
    Display(QStringLiteral("contents"), Page(QString::fromStdString(*contents)));
}

void HelpViewer::ShowTopic(unsigned long context)
{
    if (!m_loaded)
        return;
    const auto topic = m_help.Topic(context);
    if (!topic) {
        // Both values go into one arg call: with chained calls a "%2" inside the file name would
        // be taken for the second placeholder. The name is escaped because it lands in HTML.
        Display(QStringLiteral("missing-topic"),
                Page(tr("<h1>Topic not found</h1><p>The help file \"%1\" has no topic %2.</p>"
                        "<p><a href=\"#contents\">Contents</a></p>")
                         .arg(m_file.toHtmlEscaped(), Hex(context))));
        return;
    }
    Display(Hex(context), Page(QString::fromStdString(*topic)));
}

void HelpViewer::ShowHelpOnHelp() { Display(QStringLiteral("helponhelp"), Page(QString::fromLatin1(kHelpOnHelp))); }

void HelpViewer::Display(const QString &key, const QString &html, bool remember)
{
    // Remembers the page being left, not the new one. Going from "contents" to "0x1e100" appends
    // "contents"; asking for "0x1e100" again appends nothing. The prefix test covers
    // "missing-file" and "missing-topic", so Back does not return to an error page.
    if (remember && !m_shown.isEmpty() && m_shown != key && !m_shown.startsWith(QStringLiteral("missing")))
        m_history.append(m_shown);
    m_back->setEnabled(!m_history.isEmpty());
    m_shown = key;
    m_browser->setHtml(html);
}

void HelpViewer::FollowLink(const QUrl &url)
{
    // Links with a scheme or a path are ignored; the fragment alone chooses the page, as in
    // "#contents". A fragment that is no known word and no context number leaves the page as it
    // is.
    if (!url.scheme().isEmpty() || !url.path().isEmpty())
        return;
    const QString target = url.fragment();
    if (target == QStringLiteral("contents")) {
        ShowContents();
    } else if (target == QStringLiteral("helponhelp")) {
        ShowHelpOnHelp();
    } else if (const auto context = HelpFile::ParseContext(target.toStdString())) {
        ShowTopic(*context);
    }
}

void HelpViewer::GoBack()
{
    if (m_history.isEmpty())
        return;
    const QString previous = m_history.takeLast();
    // With an empty m_shown, Display does not append the page being left; otherwise Back would
    // swing between two pages. From history [contents, 0x1] with 0x2 shown, Back shows 0x1 and
    // leaves [contents].
    m_shown.clear();
    if (previous == QStringLiteral("contents"))
        ShowContents();
    else if (previous == QStringLiteral("helponhelp"))
        ShowHelpOnHelp();
    else if (const auto context = HelpFile::ParseContext(previous.toStdString()))
        ShowTopic(*context);
    m_back->setEnabled(!m_history.isEmpty());
}

} // namespace help
