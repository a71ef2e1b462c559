#pragma once

#include <cstddef>

#include <QString>
#include <QTextBrowser>

namespace help {

// The viewer's text pane. Everything a topic refers to (images, style sheets) is loaded here and
// nowhere else: only files of the help file's own folder and below, links resolved, read with
// bounds; nothing from the network. What is refused is not drawn.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr std::size_t kImageLimit = std::size_t{64} << 20;
    static constexpr std::size_t kStyleSheetLimit = std::size_t{16} << 20;

    explicit HelpBrowser(QWidget *parent = nullptr);

    // The folder the current help file's resources come from; empty: none at all.
    void SetResourceFolder(const QString &folder);

    QVariant loadResource(int type, const QUrl &name) override;

    // The local file a resource name stands for, before any check of where it leads; empty for
    // anything that is not a local file (http:, data:, qrc:, a file URL naming another host).
    static QString LocalPath(const QUrl &name, const QString &folder);

private:
    QString m_folder;
};

} // namespace help
