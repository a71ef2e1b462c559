// The minimal Qt viewer bench/open_peers.py measures pixval against: decodes the picture named on
// its command line with QImageReader and paints it once, at actual size from the top left of a
// 1600 x 1000 window.

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <utility>

namespace {

class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QImage image) : m_image(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    }

private:
    QImage m_image;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImageReader::setAllocationLimit(4096);
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage image = reader.read();
    if (image.isNull())
        return 1;
    PictureWidget window(image);
    window.setWindowTitle(QStringLiteral("Viewer"));
    window.resize(1600, 1000);
    window.show();
    return app.exec();
}
