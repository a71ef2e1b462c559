#include "help/viewer/HelpBrowser.h"

#include "help/file/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace help {
namespace {

// Qt loads an image by its name from the disk itself when it is handed none: a refused image
// is a transparent pixel instead, so nothing but this pane ever reads a topic's resources.
QImage NotDrawn()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void HelpBrowser::SetResourceFolder(const QString &folder) { m_folder = folder; }

QString HelpBrowser::LocalPath(const QUrl &name, const QString &folder)
{
    const QString scheme = name.scheme().toLower();
    QString path;
    if (scheme.isEmpty()) {
        path = name.path();
    } else if (scheme == QStringLiteral("file") &&
               (name.host().isEmpty() || name.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)) {
        path = name.path();
    } else {
        return {};
    }
    if (path.isEmpty())
        return {};
    return QDir::isAbsolutePath(path) ? path : QDir(folder).filePath(path);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    const bool image = type == QTextDocument::ImageResource;
    const QString path = m_folder.isEmpty() ? QString() : LocalPath(name, m_folder);
    BoundedFile::Result read;
    if (!path.isEmpty()) {
        read = BoundedFile::ReadWithin(QFile::encodeName(m_folder).toStdString(), QFile::encodeName(path).toStdString(),
                                       image ? kImageLimit : kStyleSheetLimit);
    }
    const bool ok = read.status == BoundedFile::Status::Ok;
    if (image) {
        QImage loaded;
        if (ok)
            loaded = QImage::fromData(reinterpret_cast<const uchar *>(read.bytes.data()),
                                      static_cast<int>(read.bytes.size()));
        return loaded.isNull() ? NotDrawn() : loaded;
    }
    if (type == QTextDocument::StyleSheetResource)
        return ok ? QString::fromUtf8(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())) : QString();
    // Anything else a topic might name (another page, say) is never read from the disk by Qt.
    return QByteArray();
}

} // namespace help
