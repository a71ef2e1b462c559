#pragma once

#include "help/file/HelpFile.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;

namespace help {
class HelpBrowser;

// The help viewer window: one topic of one help file at a time, with Contents, Back and Help on
// Help. Reports a missing file or topic in its own window.
class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    // Larger help files are refused like missing ones.
    static constexpr std::size_t kHelpFileLimit = std::size_t{16} << 20;

    explicit HelpViewer(QWidget *parent = nullptr);

    // Carries out one request of the help engine; false for HELP_QUIT (the caller closes).
    bool Request(const QString &file, unsigned command, unsigned long context);
    // Shows the window in front of the others as the active one, restored if it was minimized:
    // a request from another program must be seen.
    void Present();
    // Before the window is first shown: its size and place, whole inside the available area of
    // the screen under the pointer.
    void PlaceOnScreen();

    // What the window shows, for tests: the topic's context ("contents", "helponhelp",
    // "0x1e100") or "missing-file" / "missing-topic", and the plain text shown.
    QString ShownTopic() const { return m_shown; }
    QString ShownText() const;

private:
    bool LoadFile(const QString &file);
    void ShowContents();
    void ShowTopic(unsigned long context);
    void ShowHelpOnHelp();
    void Display(const QString &key, const QString &html, bool remember = true);
    void FollowLink(const QUrl &url);
    void GoBack();

    HelpBrowser *m_browser;
    QAction *m_back;
    QString m_file;
    HelpFile m_help;
    bool m_loaded = false;
    QString m_shown;
    QStringList m_history;
};

} // namespace help
