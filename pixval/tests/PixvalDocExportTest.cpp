// Getting the numbers out: Copy All Data's table on the clipboard, and Save As's second type,
// comma-separated values, beside the data file.

#include "PixvalDoc.h"
#include "Resources.h"

#include "clipboard/Clipboard.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"
#include "tests/support/MakeCalibration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

class PixvalDocExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        RegisterPixvalResources();
        m_doc.SetTitle(QStringLiteral("Untitled"));
        // Origin (100, 400) = (0, 0), X-axis limit (500, 400) = 10, Y-axis limit (100, 50) = 100.
        m_doc.m_calibration = MakeCalibration(
            {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100});
    }

    // (5, 50) and (-0.1, -400 / 350), whose "%g" form loses digits.
    void AddTwoPoints()
    {
        ASSERT_TRUE(m_doc.AddDataPoint({300, 225}));
        ASSERT_TRUE(m_doc.AddDataPoint({96, 404}));
    }

    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(&m_doc, true);
        return ui.m_bEnabled;
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray ClipboardText()
    {
        if (!OpenClipboard(nullptr))
            return "<clipboard busy>";
        const QByteArray text = GetClipboardData(CF_TEXT);
        CloseClipboard();
        return text;
    }

    CWinApp m_app{QStringLiteral("Pixval")};
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    CPixvalDoc m_doc;
};

const QByteArray kCsv = "X,Y\r\n5,50\r\n-0.1,-1.1428571428571428\r\n";
const QByteArray kDataFile = "5  50\r\n-0.1  -1.14286\r\n";

TEST_F(PixvalDocExportTest, CopyAllDataPutsEveryPointAsTabSeparatedText)
{
    EXPECT_FALSE(Enabled(ID_EDIT_COPY_ALL_DATA)) << "no points";
    AddTwoPoints();
    ASSERT_TRUE(Enabled(ID_EDIT_COPY_ALL_DATA));
    m_doc.SetModifiedFlag(false);
    ASSERT_TRUE(m_doc.SendCommand(ID_EDIT_COPY_ALL_DATA));
    EXPECT_EQ(ClipboardText(), QByteArray("X\tY\r\n5\t50\r\n-0.1\t-1.1428571428571428\r\n"));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PixvalDocExportTest, SaveAsOffersCsvAfterTheDataFileAndItsTypeGivesTheExtension)
{
    AddTwoPoints();
    m_prompts.QueueFileDialogAnswer(Path(QStringLiteral("points")), 2);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    ASSERT_EQ(m_prompts.FileDialogs().size(), 1u);
    const FileDialogRequest &request = m_prompts.FileDialogs()[0];
    EXPECT_EQ(request.title, QStringLiteral("File Save As"));
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(request.filters[1].description, QStringLiteral("Comma-separated values (*.CSV)"));
    EXPECT_EQ(request.filterIndex, 1);
    const QString csv = Path(QStringLiteral("points.CSV"));
    EXPECT_EQ(ReadAll(csv), kCsv);
    EXPECT_EQ(m_doc.GetPathName(), csv);
    EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("POINTS.CSV"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("points"))));

    // Save writes the same path in the form it was saved in.
    ASSERT_TRUE(m_doc.AddDataPoint({500, 50}));
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_EQ(m_prompts.FileDialogs().size(), 1u) << "no dialog for Save";
    EXPECT_EQ(ReadAll(csv), kCsv + "10,100\r\n");
}

// The data file stays the default: its type adds no extension and writes the "%g" lines; a name
// typed with an extension of its own keeps it under either type.
TEST_F(PixvalDocExportTest, EachTypeWritesItsOwnForm)
{
    AddTwoPoints();
    const struct {
        const char *typed;
        int type;
        const char *written;
        QByteArray text;
    } cases[] = {
        {"g1", 1, "g1", kDataFile},    {"g2.txt", 1, "g2.txt", kDataFile}, {"g3.csv", 1, "g3.csv", kDataFile},
        {"g4.dat", 2, "g4.dat", kCsv}, {"g5", 2, "g5.CSV", kCsv},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        m_prompts.QueueFileDialogAnswer(Path(QString::fromLatin1(c.typed)), c.type);
        ASSERT_TRUE(m_doc.DoSave(QString()));
        EXPECT_EQ(ReadAll(Path(QString::fromLatin1(c.written))), c.text);
        EXPECT_EQ(m_doc.GetPathName(), Path(QString::fromLatin1(c.written)));
    }
    // Saved as CSV, then as a data file under the same name: Save writes the data file's form.
    m_prompts.QueueFileDialogAnswer(Path(QStringLiteral("g6")), 2);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    m_prompts.QueueFileDialogAnswer(Path(QStringLiteral("g6.CSV")), 1);
    m_prompts.QueueMessageBoxAnswer(IDYES); // replace it
    ASSERT_TRUE(m_doc.DoSave(QString()));
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("g6.CSV"))), kDataFile);
}

// A CSV file is written as the data file is: a new file renamed over the old one, through the
// user's own link to the file it names, nothing left beside it.
TEST_F(PixvalDocExportTest, CsvGoesThroughTheSafeWrite)
{
    AddTwoPoints();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("kept"))));
    const QString kept = Path(QStringLiteral("kept/real.csv"));
    {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QString link = Path(QStringLiteral("link.CSV"));
    ASSERT_TRUE(QFile::link(kept, link));
    m_prompts.QueueFileDialogAnswer(link, 2);
    m_prompts.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(kept), kCsv);
    EXPECT_EQ(QDir(Path(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden), QStringList{"real.csv"});
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"link.CSV"});
}

} // namespace
