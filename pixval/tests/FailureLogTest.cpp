// What a failed open, paste or save leaves in the log: the reason the message box keeps to itself,
// the path and the system's error text.
#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"
#include "ViewTestPictures.h"

#include "clipboard/Clipboard.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"
#include "tests/support/AvailableMemory.h"
#include "images/PictureFault.h"
#include "log/testing/IoLogCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using viewtest::BmpFile;
using viewtest::DibBytes;
using viewtest::PngClaiming;
using viewtest::ToPackedDib;
using viewtest::WriteFile;

// Takes the text from the running system, so the expected lines match its wording of each error.
QString Errno(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Fault(PictureFault fault) { return QString::fromLatin1(PictureFaultText(fault)); }

// A one-plane 8-bit PCX file of 4 x 2 pixels whose first line is a run of 6 bytes.
QByteArray PcxWithRunPastLine()
{
    QByteArray file(128, '\0');
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    // Last column and last line are inclusive and count from 0, so 3 and 1 mean 4 x 2 pixels.
    file[8] = 3;  // the last column
    file[10] = 1; // the last line
    file[65] = 1;
    file[66] = 4; // bytes per line
    // In PCX a byte with its two top bits set is a run, and the low six bits are its length. 0xC6
    // therefore means 6 copies of the 7, two more than the 4 bytes of a line.
    file.append(char(0xC6)).append(char(7));
    // The second line is four plain bytes, which keeps the run in the first line the only thing
    // wrong with the data.
    file.append(QByteArray(4, char(1)));
    // 0x0C announces the palette of 256 entries of 3 bytes, 768 in all, at the end of the file.
    file.append(char(0x0C));
    file.append(QByteArray(768, char(0x80)));
    return file;
}

// Each test starts with a valid 10 x 10 picture in the document and a view attached to it. Prompts
// and log capture are made inside the loops instead, so that each case sees only its own box and
// its own line.
class FailureLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPixvalResources();
        StartClipboardWatch();
        ASSERT_TRUE(m_dir.isValid());
        m_doc.AddView(&m_view);
        m_doc.m_picture = ToPackedDib(DibBytes(10, 10, 8));
        m_doc.PreparePicture();
    }
    void TearDown() override
    {
        // m_view is declared after m_doc and so is destroyed first. Without this the document
        // would still list a view that no longer exists.
        m_doc.RemoveView(&m_view);
        // The clipboard belongs to the application and outlives the test, so its content is taken
        // away and the change delivered before the next test starts.
        QGuiApplication::clipboard()->clear();
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    CWinApp m_app;
    CPixvalDoc m_doc;
    CPixvalView m_view;
};

TEST_F(FailureLogTest, AFailedOpenLogsTheReasonAndThePath)
{
    const QString folder = m_dir.filePath(QStringLiteral("folder.bmp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char *name;
        bool write; // the bytes are written to the name; else it is the folder or a missing file
        QByteArray bytes;
        QString why; // what the line says after the path
    };
    // The first three files can be read and fail on their content, so a PictureFault text is
    // expected. The last two fail in the system and give an error text. "cut.bmp" has 14 + 40 +
    // 1024 = 1078 bytes before its rows, so 2000 bytes leave 922, a little over 14 of the 64 rows.
    const Case cases[] = {
        {"cut.bmp", true, BmpFile(DibBytes(64, 64, 8)).left(2000), Fault(PictureFault::RowsCut)},
        {"run.pcx", true, PcxWithRunPastLine(), Fault(PictureFault::PcxRunPastLine)},
        {"empty.bmp", true, QByteArray(), Fault(PictureFault::NotDecoded)},
        {"folder.bmp", false, {}, QStringLiteral("accessDenied: ") + Errno(EISDIR)},
        {"missing.bmp", false, {}, QStringLiteral("fileNotFound: ") + Errno(ENOENT)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QString::fromLatin1(c.name));
        if (c.write) {
            ASSERT_TRUE(WriteFile(path, c.bytes));
        }
        ScriptedPrompts prompts;
        IoLogCapture log;
        EXPECT_FALSE(m_doc.OnOpenDocument(path));
        EXPECT_FALSE(prompts.MessageBoxes().empty());
        // Compares the whole captured text, so a second line in the log would fail the case too.
        EXPECT_EQ(log.Text(), (QStringLiteral("open failed: ") + path + QStringLiteral(": ") + c.why).toStdString());
    }
}

TEST_F(FailureLogTest, AFailedSaveLogsTheErrnoTextAndThePath)
{
    const QString readOnly = m_dir.filePath(QStringLiteral("ro.txt"));
    ASSERT_TRUE(WriteFile(readOnly, "keep me\r\n"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const QString folder = m_dir.filePath(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        int error;
    };
    // The first path lacks its parent directory, the second is a file without write permission and
    // the third is a directory, which gives three different errors for the same call.
    std::vector<Case> cases = {
        {m_dir.filePath(QStringLiteral("missing/g1.txt")), ENOENT},
        {readOnly, EACCES},
        {folder, EISDIR},
    };
    // A device takes no new file in its place.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        cases.push_back({QStringLiteral("/dev/full"), EINVAL});
    m_doc.m_points.SetValues({1, 2}, {3, 4});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedPrompts prompts;
        IoLogCapture log;
        EXPECT_FALSE(m_doc.OnSaveDocument(c.path));
        EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
        EXPECT_EQ(log.Text(),
                  (QStringLiteral("save failed: ") + c.path + QStringLiteral(": ") + Errno(c.error)).toStdString());
    }
}

TEST_F(FailureLogTest, ARefusedPasteLogsTheReason)
{
    QByteArray cut = DibBytes(64, 64, 8);
    // Keeps the 40-byte header, the palette of 256 * 4 = 1024 bytes and 100 bytes of pixels: one
    // full row of 64 and part of the next.
    cut.truncate(40 + 1024 + 100);
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    // A real 4 x 4 PNG made in memory. PngClaiming turns it into one that states a far larger
    // size, so the case needs no huge data.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    struct Case {
        const char *name;
        const char *format;
        QByteArray bytes;
        QString why;
    };
    // "no signature" has its first two bytes replaced by "XY" and is otherwise a complete file.
    // "too wide" is a single row of 40,000 bytes, so it is the width that is refused and not the
    // memory needed.
    const Case cases[] = {
        {"rows cut", "image/bmp", BmpFile(cut), Fault(PictureFault::RowsCut)},
        {"no signature", "image/bmp", QByteArray("XY") + BmpFile(DibBytes(4, 4, 8)).mid(2),
         QStringLiteral("no picture came")},
        {"too wide", "image/bmp", BmpFile(DibBytes(40000, 1, 8)), Fault(PictureFault::TooLarge)},
        // 20,000 x 20,000 pixels need about 1.9 GB, more than half of what is left.
        {"more than the memory", "image/png", PngClaiming(png, 20000, 20000), Fault(PictureFault::TooLarge)},
    };
    // Fixes the memory figure for the whole loop, so the last case gives the same result on any
    // machine.
    const AvailableMemory memory(2 * AvailableMemory::kGiB);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Not deleted here: the clipboard takes ownership in setMimeData.
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(c.format), c.bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        // Lets the clipboard change be delivered before the paste command looks at it.
        QApplication::processEvents();
        ScriptedPrompts prompts;
        IoLogCapture log;
        m_view.SendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
        EXPECT_EQ(log.Text(), (QStringLiteral("paste failed: clipboard: ") + c.why).toStdString());
    }
}

} // namespace
