/*
 * Drives a pixel-to-value digitizing document through its whole life: points added by pixel,
 * values edited, contents emptied, and the data file saved, refused or interrupted. Each test
 * starts from one calibrated, untitled document and queues the answers to dialogs and message
 * boxes before the call that will ask for them. The checks then read back three things: the
 * document's lists, path, title and modified flag; the requests the prompts recorded; and the
 * bytes on disk. The later tests use real pipes, links, small mounted file systems and child
 * processes, because what they check depends on how the operating system behaves.
 */
#include "PixvalDoc.h"

#include "core/DataPoints.h"
#include "framework/Afx.h"
#include "framework/StringTable.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"
#include "tests/support/MakeCalibration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include "tests/support/plain/SmallTmpfs.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened yields a marker text instead of an empty array, so a comparison
// with expected bytes fails visibly and a missing file is not taken for an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// The fatal assertions need a function returning void. They leave this helper only, so a test
// calling it goes on after a failed write, with the failure recorded.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Origin (100, 400) = (0, 0), X-axis limit (500, 400) = 10, Y-axis limit (100, 50) = 100.
void Calibrate(CPixvalDoc &doc)
{
    // One X unit is 40 pixels and one Y unit 3.5, with pixel rows growing downwards. Pixel (300,
    // 225) is therefore (200 / 40, 175 / 3.5) = (5, 50), the pair that most expected texts below
    // contain.
    doc.m_calibration = MakeCalibration(
        {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100});
}

// The members are destroyed in reverse order of declaration, so the document goes first, while the
// prompts, the folder and the application object still exist. Keep m_doc last when adding members.
class PixvalDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a folder the paths made by Path would lead elsewhere; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(m_dir.isValid());
        m_doc.SetTitle(QStringLiteral("Untitled")); // as the template does for New
        Calibrate(m_doc);
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Adds the same pixel three times: equal points are kept as separate entries, and a save of
    // them gives three lines "5  50".
    void AddThreePoints()
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_doc.AddDataPoint({300, 225}));
    }

    // What the open operation leaves: a picture, its path (not a data file), the points emptied.
    void SimulateOpen(const QString &picturePath)
    {
        // DeleteContents leaves the picture and the path as they are, so both are set here by
        // hand. The modified flag is cleared last, so that the state is that of a freshly opened
        // document whatever the steps before did to the flag.
        m_doc.DeleteContents();
        m_doc.m_picture = PackedDib::Allocate(64);
        m_doc.SetPathName(picturePath);
        m_doc.SetModifiedFlag(false);
    }

    CWinApp m_app{QStringLiteral("Pixval")};
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    CPixvalDoc m_doc;
};

// Uses a document of its own, since SetUp has already given m_doc a title and a calibration. The
// picture size starts at 1 by 1, not at zero, even though there is no picture.
TEST_F(PixvalDocTest, StartsEmpty)
{
    CPixvalDoc doc;
    EXPECT_TRUE(doc.m_picture.IsEmpty());
    EXPECT_EQ(doc.m_picturePalette, nullptr);
    EXPECT_EQ(doc.m_pictureSize, (PictureSize{1, 1}));
    EXPECT_EQ(doc.m_calibration.xLog, 0);
    EXPECT_EQ(doc.m_calibration.yLog, 0);
    EXPECT_TRUE(doc.m_points.XValues().empty());
    EXPECT_TRUE(doc.m_points.YValues().empty());
    EXPECT_TRUE(doc.m_points.PixelPoints().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.PathIsDataFile());
}

// A position with its fraction: its own values, the mark on the pixel holding it, and the
// position kept beside the pixel through every change of the lists.
TEST_F(PixvalDocTest, FractionalPointsKeepTheirPositionBesideThePixel)
{
    // By the calibration, x is 200.4375 / 40 = 5.0109375 and y is 175.4375 / 3.5 = 50.125, so the
    // values come from the exact position and not from pixel (300, 225), which would give 5 and
    // 50.
    ASSERT_TRUE(m_doc.AddDataPoint(PixelPointF{300.4375, 224.5625}));
    ASSERT_TRUE(m_doc.AddDataPoint(PixelPointF{299.5, 225.4999}));
    ASSERT_TRUE(m_doc.AddDataPoint({96, 404}));
    ASSERT_EQ(m_doc.m_points.XValues().size(), 3u);
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[0], 5.0109375);
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[1], 4.9875);
    EXPECT_DOUBLE_EQ(m_doc.m_points.YValues()[0], 50.125);
    // The first two positions differ but share a mark: 300.4375 and 299.5 both round to 300, and
    // 224.5625 and 225.4999 both round to 225. The point given in whole pixels has the same
    // position in both lists.
    EXPECT_EQ(m_doc.m_points.PixelPoints(), (std::vector<std::optional<PixelPoint>>{
                                                PixelPoint{300, 225}, PixelPoint{300, 225}, PixelPoint{96, 404}}));
    EXPECT_EQ(m_doc.m_points.ClickedPoints(),
              (std::vector<std::optional<PixelPointF>>{PixelPointF{300.4375, 224.5625}, PixelPointF{299.5, 225.4999},
                                                       PixelPointF{96, 404}}));
    EXPECT_TRUE(m_doc.IsModified());

    // Edited values: both positions from the values, none for a value without a logarithm.
    m_doc.m_calibration.yLog = 1;
    // A logarithmic axis cannot start at 0, so the origin value is raised to 1. The Y axis then
    // spans two decades, 1 to 100, over 350 pixels.
    m_doc.m_calibration.originY = 1;
    // On this axis 10 is one decade of two, 175 pixels above the origin, giving row 225; 100 is
    // the limit at row 50; 0 has no logarithm and so no position.
    m_doc.m_points.SetValues(m_doc.m_points.XValues(), {10, 0, 100});
    // The lists of positions follow SetValues only through this call. It replaces the clicked
    // positions too: the first point's row becomes 225 where 224.5625 was clicked.
    m_doc.RebuildPixelPoints();
    ASSERT_EQ(m_doc.m_points.ClickedPoints().size(), 3u);
    ASSERT_TRUE(m_doc.m_points.ClickedPoints()[0].has_value());
    EXPECT_NEAR(m_doc.m_points.ClickedPoints()[0]->x, 300.4375, 1e-9);
    EXPECT_NEAR(m_doc.m_points.ClickedPoints()[0]->y, 225, 1e-9);
    // A point without a position keeps its slot in both lists, empty, so that the indexes of
    // values, pixels and positions still match.
    EXPECT_FALSE(m_doc.m_points.ClickedPoints()[1].has_value());
    EXPECT_FALSE(m_doc.m_points.PixelPoints()[1].has_value());
    EXPECT_NEAR(m_doc.m_points.ClickedPoints()[2]->x, 96, 1e-9);
    EXPECT_NEAR(m_doc.m_points.ClickedPoints()[2]->y, 50, 1e-9);
    EXPECT_EQ(m_doc.m_points.PixelPoints()[2], (PixelPoint{97, 50})); // rounded half up towards the origin

    m_doc.DeleteContents();
    EXPECT_TRUE(m_doc.m_points.ClickedPoints().empty());
}

// Pixel (96, 404) lies left of and below the origin. The calibration extends beyond its limits, so
// the point is accepted with negative values: -4 / 40 = -0.1 and -4 / 3.5 = -400 / 350.
TEST_F(PixvalDocTest, AddDataPointAppendsValuesAndPixelAndSetsModified)
{
    ASSERT_TRUE(m_doc.AddDataPoint({300, 225}));
    ASSERT_TRUE(m_doc.AddDataPoint({96, 404}));
    EXPECT_EQ(m_doc.m_points.XValues(), (std::vector<double>{5, -0.1}));
    ASSERT_EQ(m_doc.m_points.YValues().size(), 2u);
    EXPECT_DOUBLE_EQ(m_doc.m_points.YValues()[0], 50);
    EXPECT_DOUBLE_EQ(m_doc.m_points.YValues()[1], -400.0 / 350.0);
    ASSERT_EQ(m_doc.m_points.PixelPoints().size(), 2u);
    EXPECT_EQ(m_doc.m_points.PixelPoints()[0], (PixelPoint{300, 225}));
    EXPECT_EQ(m_doc.m_points.PixelPoints()[1], (PixelPoint{96, 404}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompts.MessageBoxes().empty());
}

// The limit is 32767 points. The one after it is refused before any of the three lists grows,
// since lists of unequal length would no longer describe the same points.
TEST_F(PixvalDocTest, PointBeyondTheLimitIsRefusedWithTheMemoryMessage)
{
    for (int i = 0; i < 32767; ++i)
        ASSERT_TRUE(m_doc.AddDataPoint({static_cast<std::int16_t>(i % 500), 7}));
    // Adding points sets the flag, so it is cleared here; otherwise the check below could not tell
    // that the refused point left it alone.
    m_doc.SetModifiedFlag(false);
    EXPECT_FALSE(m_doc.AddDataPoint({1, 1}));
    EXPECT_EQ(m_doc.m_points.XValues().size(), 32767u);
    EXPECT_EQ(m_doc.m_points.YValues().size(), 32767u);
    EXPECT_EQ(m_doc.m_points.PixelPoints().size(), 32767u);
    EXPECT_FALSE(m_doc.IsModified());
    // Exactly one message also shows that the 32767 accepted points raised none.
    ASSERT_EQ(m_prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_prompts.MessageBoxes()[0].text, QStringLiteral("Insufficient memory to perform operation."));
}

TEST_F(PixvalDocTest, RebuildPixelPointsFollowsEditedValues)
{
    AddThreePoints();
    // The new values no longer agree with the three marks at (300, 225) until the rebuild below.
    // Both lists are given together and have the same length.
    m_doc.m_points.SetValues({5, -0.1, 10}, {50, -0.1, 100});
    m_doc.RebuildPixelPoints();
    ASSERT_EQ(m_doc.m_points.PixelPoints().size(), 3u);
    EXPECT_EQ(m_doc.m_points.PixelPoints()[0], (PixelPoint{300, 225}));
    // x = -0.1 lies 4 pixels left of the origin; adding a half gives -3.5, cut towards zero -3,
    // hence column 97 where a click on 96 gave this value. y = -0.1 is 0.35 pixel below the origin
    // and stays on row 400.
    EXPECT_EQ(m_doc.m_points.PixelPoints()[1], (PixelPoint{97, 400}));
    EXPECT_EQ(m_doc.m_points.PixelPoints()[2], (PixelPoint{500, 50}));

    // Empty lists are valid input: the rebuild must drop the old marks, not leave three of them
    // without values.
    m_doc.m_points.SetValues({}, {});
    m_doc.RebuildPixelPoints();
    EXPECT_TRUE(m_doc.m_points.PixelPoints().empty());
}

TEST_F(PixvalDocTest, NonPositiveValueOnALogAxisKeepsItsValuesButHasNoPosition)
{
    m_doc.m_calibration.xLog = 1;
    m_doc.m_calibration.originX = 1;
    m_doc.m_calibration.xLimitValue = 1000;
    // The X axis now spans three decades, 1 to 1000. 31.6227766016838 is 10 to the power 1.5, half
    // of the way, so it falls on column 300; zero and negative values have no logarithm.
    m_doc.m_points.SetValues({31.6227766016838, 0.0, -5.0}, {50, 50, 50});
    m_doc.RebuildPixelPoints();
    ASSERT_EQ(m_doc.m_points.PixelPoints().size(), 3u);
    EXPECT_EQ(m_doc.m_points.PixelPoints()[0], (PixelPoint{300, 225}));
    EXPECT_FALSE(m_doc.m_points.PixelPoints()[1].has_value());
    EXPECT_FALSE(m_doc.m_points.PixelPoints()[2].has_value());
    // The rebuild reads the values and does not correct them: those that cannot be drawn stay in
    // the list unchanged.
    EXPECT_EQ(m_doc.m_points.XValues(), (std::vector<double>{31.6227766016838, 0.0, -5.0}));
}

// The picture, its size and the calibration's pixels and limit values outlive this call; only the
// points and the two log flags are reset. Releasing the picture is a matter for OnNewDocument, as
// the next test shows.
TEST_F(PixvalDocTest, DeleteContentsEmptiesPointsAndLogFlagsOnly)
{
    AddThreePoints();
    m_doc.m_calibration.xLog = 1;
    m_doc.m_calibration.yLog = 1;
    m_doc.m_picture = PackedDib::Allocate(64);
    m_doc.m_pictureSize = {320, 200};
    m_doc.DeleteContents();
    EXPECT_TRUE(m_doc.m_points.XValues().empty());
    EXPECT_TRUE(m_doc.m_points.YValues().empty());
    EXPECT_TRUE(m_doc.m_points.PixelPoints().empty());
    EXPECT_EQ(m_doc.m_calibration.xLog, 0);
    EXPECT_EQ(m_doc.m_calibration.yLog, 0);
    EXPECT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{320, 200}));
    EXPECT_EQ(m_doc.m_calibration.xLimitPixel, (PixelPoint{500, 400}));
    EXPECT_EQ(m_doc.m_calibration.yLimitValue, 100);
}

TEST_F(PixvalDocTest, NewReleasesThePictureAndKeepsItsSize)
{
    SimulateOpen(Path(QStringLiteral("plot.bmp")));
    m_doc.m_picturePalette = std::make_unique<CPalette>();
    m_doc.m_pictureSize = {320, 200};
    AddThreePoints();
    m_doc.m_calibration.xLog = 1;
    // Goes further than DeleteContents: the picture, its palette, the path and the modified flag
    // are cleared as well, while the picture size and the calibration points stay for the next
    // picture.
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_TRUE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(m_doc.m_picturePalette, nullptr);
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{320, 200}));
    EXPECT_TRUE(m_doc.m_points.XValues().empty());
    EXPECT_TRUE(m_doc.m_points.PixelPoints().empty());
    EXPECT_EQ(m_doc.m_calibration.xLog, 0);
    EXPECT_EQ(m_doc.m_calibration.originPixel, (PixelPoint{100, 400}));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
    EXPECT_FALSE(m_doc.PathIsDataFile());
}

TEST_F(PixvalDocTest, SavedFileHoldsTheLinesByteForByte)
{
    AddThreePoints();
    // This point has no pixel position, yet it is saved like the others, because the file is made
    // from the values. Its numbers also bring out the exponent form, which has three digits:
    // 1e+006 and 2.5e-005.
    m_doc.m_points.Append(1000000, 0.000025, std::nullopt);
    const QString path = Path(QStringLiteral("g1.txt"));
    // The older text is longer than the new one, so a save that failed to drop the rest of it
    // would show in the byte comparison.
    WriteAll(path, "an older and much longer content that must go");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(ReadAll(path), QByteArray("5  50\r\n5  50\r\n5  50\r\n1e+006  2.5e-005\r\n"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_prompts.MessageBoxes().empty());
}

// With no points, Save As still succeeds and takes over path and title, but creates no file. The
// modified flag stays set, as nothing has reached the disk.
TEST_F(PixvalDocTest, SaveAsWithNoPointsWritesNothingButTakesTheName)
{
    m_doc.SetModifiedFlag(); // as after Paste Bitmap
    const QString path = Path(QStringLiteral("g1.txt"));
    m_prompts.QueueFileDialogAnswer(path);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("G1.TXT"));
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_EQ(m_prompts.FileDialogs().size(), 1u);
    // With no path yet, the dialog proposes the document's title.
    EXPECT_EQ(m_prompts.FileDialogs()[0].initialPath, QStringLiteral("Untitled"));
}

// Ctrl+S, Enter, Enter after Load Bitmap: the dialog proposes a data file beside the picture, and
// should the user pick the picture itself, the question's default answer keeps it.
TEST_F(PixvalDocTest, SaveRightAfterOpeningAPictureProposesADataFileBesideIt)
{
    const QString picture = Path(QStringLiteral("PLOT.BMP"));
    WriteAll(picture, "BM picture bytes");
    SimulateOpen(picture);
    AddThreePoints();

    // The replacement refused, the dialog shown again and cancelled: the picture stays.
    m_prompts.QueueFileDialogAnswer(picture);
    m_prompts.QueueMessageBoxAnswer(IDNO);
    m_prompts.QueueFileDialogCancel();
    EXPECT_FALSE(m_doc.DoFileSave());
    ASSERT_GE(m_prompts.FileDialogs().size(), 1u);
    const FileDialogRequest &dialog = m_prompts.FileDialogs()[0];
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.title, QStringLiteral("File Save As"));
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].description, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(dialog.filterIndex, 1) << "the data file's type is the default";
    // The proposal keeps the picture's folder and base name and changes only the extension, so
    // accepting it cannot name PLOT.BMP.
    EXPECT_EQ(dialog.initialPath, Path(QStringLiteral("PLOT.TXT")));
    EXPECT_EQ(dialog.flags & (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT),
              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
    ASSERT_EQ(m_prompts.MessageBoxes().size(), 1u);
    const MessageBoxRequest &question = m_prompts.MessageBoxes()[0];
    EXPECT_EQ(question.text, picture + QStringLiteral(" already exists.\nDo you want to replace it?"));
    EXPECT_EQ(question.Buttons(), MB_YESNO);
    EXPECT_EQ(question.type & MB_DEFMASK, MB_DEFBUTTON2) << "No is the default answer";
    EXPECT_EQ(ReadAll(picture), QByteArray("BM picture bytes"));
    EXPECT_TRUE(m_doc.IsModified());
    // A cancelled save leaves the path on the picture, so the next Save again has to go through
    // the dialog.
    EXPECT_EQ(m_doc.GetPathName(), picture);

    // The proposal taken as it is: a new data file, the picture untouched.
    m_prompts.Clear();
    m_prompts.QueueFileDialogAnswer(Path(QStringLiteral("PLOT.TXT")));
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_TRUE(m_prompts.MessageBoxes().empty()) << "nothing to replace, nothing asked";
    EXPECT_EQ(ReadAll(Path(QStringLiteral("PLOT.TXT"))), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));
    EXPECT_EQ(ReadAll(picture), QByteArray("BM picture bytes"));
    EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("PLOT.TXT"));

    // Opened again, the picture is replaced only when the user picks it and confirms.
    SimulateOpen(picture);
    AddThreePoints();
    // Confirmed: the data file replaces the picture and from now on Save writes it directly.
    m_prompts.Clear();
    // The picture's path is now chosen and confirmed in Save As, which turns it into the data
    // file's path; that mark, not the extension, decides whether a later Save asks.
    m_prompts.QueueFileDialogAnswer(picture);
    m_prompts.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_EQ(ReadAll(picture), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));
    EXPECT_TRUE(m_doc.PathIsDataFile());
    EXPECT_FALSE(m_doc.IsModified());

    m_prompts.Clear();
    // Pixel (500, 50) is the limit of both axes, hence the added line "10  100". The whole file is
    // written again, so the three earlier points are still in it.
    ASSERT_TRUE(m_doc.AddDataPoint({500, 50}));
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_TRUE(m_prompts.FileDialogs().empty());
    EXPECT_EQ(ReadAll(picture), QByteArray("5  50\r\n5  50\r\n5  50\r\n10  100\r\n"));
}

TEST_F(PixvalDocTest, SaveGoesThroughSaveAsWhenTheDataFileIsGone)
{
    AddThreePoints();
    const QString path = Path(QStringLiteral("g1.txt"));
    m_prompts.QueueFileDialogAnswer(path);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    ASSERT_TRUE(m_doc.PathIsDataFile());

    // The document still takes its path for a data file, but the file is no longer there, so Save
    // has to ask instead of quietly creating it again.
    ASSERT_TRUE(QFile::remove(path));
    m_prompts.Clear();
    m_prompts.QueueFileDialogCancel();
    EXPECT_FALSE(m_doc.DoFileSave());
    ASSERT_EQ(m_prompts.FileDialogs().size(), 1u);
    EXPECT_EQ(m_prompts.FileDialogs()[0].initialPath, path) << "a data file is proposed as it is";
}

TEST_F(PixvalDocTest, SaveGoesThroughSaveAsWhenTheDataFileIsReadOnly)
{
    AddThreePoints();
    const QString path = Path(QStringLiteral("g1.txt"));
    m_prompts.QueueFileDialogAnswer(path);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    // Removes every write permission, the owner's included. The user running the test may be root,
    // who could write the file all the same, so the save must go by the mode and not by a trial
    // write.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    m_prompts.Clear();
    m_prompts.QueueFileDialogCancel();
    EXPECT_FALSE(m_doc.DoFileSave());
    EXPECT_EQ(m_prompts.FileDialogs().size(), 1u);
}

TEST_F(PixvalDocTest, NewAndOpenForgetTheDataFile)
{
    AddThreePoints();
    const QString path = Path(QStringLiteral("g1.txt"));
    m_prompts.QueueFileDialogAnswer(path);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    ASSERT_TRUE(m_doc.PathIsDataFile());

    SimulateOpen(Path(QStringLiteral("plot.bmp")));
    // Opening gives the document a path of another kind, so the mark has to go with the old path.
    // Otherwise the next Save would write points over the picture without asking.
    EXPECT_FALSE(m_doc.PathIsDataFile());

    m_prompts.QueueFileDialogAnswer(path);
    m_prompts.QueueMessageBoxAnswer(IDYES); // replace the earlier data file
    // SimulateOpen emptied the points, so the mark set here comes from the name being accepted in
    // Save As and does not need any points.
    ASSERT_TRUE(m_doc.DoSave(QString()));
    ASSERT_TRUE(m_doc.PathIsDataFile());
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_FALSE(m_doc.PathIsDataFile());
}

// Paste Bitmap empties the points and sets the modified flag; the path keeps what it names.
TEST_F(PixvalDocTest, PasteKeepsWhatThePathNames)
{
    const QString picture = Path(QStringLiteral("plot.bmp"));
    WriteAll(picture, "BM picture bytes");
    SimulateOpen(picture);
    // These two calls stand for Paste Bitmap: the contents go, the flag is set and the path is
    // left alone. Since that path names a picture, Save must still ask.
    m_doc.DeleteContents();
    m_doc.SetModifiedFlag();
    AddThreePoints();
    m_prompts.QueueFileDialogCancel();
    EXPECT_FALSE(m_doc.DoFileSave());
    EXPECT_EQ(m_prompts.FileDialogs().size(), 1u);
    EXPECT_EQ(ReadAll(picture), QByteArray("BM picture bytes"));

    const QString data = Path(QStringLiteral("g1.txt"));
    m_prompts.Clear();
    m_prompts.QueueFileDialogAnswer(data);
    ASSERT_TRUE(m_doc.DoFileSave());
    m_doc.DeleteContents();
    m_doc.SetModifiedFlag();
    ASSERT_TRUE(m_doc.AddDataPoint({500, 50}));
    m_prompts.Clear();
    // The path was a data file before the paste and remains one, so Save writes without a dialog.
    // The file then holds just the point added since, not the three that were emptied.
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_TRUE(m_prompts.FileDialogs().empty());
    EXPECT_EQ(ReadAll(data), QByteArray("10  100\r\n"));
}

// The save question before a modified document is discarded.
TEST_F(PixvalDocTest, SaveQuestionAnswers)
{
    AddThreePoints();
    m_prompts.QueueMessageBoxAnswer(IDCANCEL);
    // The result says whether the caller may go on and discard the document: false after Cancel,
    // true after No.
    EXPECT_FALSE(m_doc.SaveModified());
    ASSERT_EQ(m_prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_prompts.MessageBoxes()[0].text, QStringLiteral("Save Changes to Untitled?"));
    EXPECT_EQ(m_prompts.MessageBoxes()[0].Buttons(), MB_YESNOCANCEL);

    m_prompts.Clear();
    m_prompts.QueueMessageBoxAnswer(IDNO);
    EXPECT_TRUE(m_doc.SaveModified());
    // No saves nothing and leaves the flag set; discarding the changes is left to the operation
    // that asked.
    EXPECT_TRUE(m_doc.IsModified());

    // Yes saves through Save As; cancelling that dialog stops the operation.
    m_prompts.Clear();
    m_prompts.QueueMessageBoxAnswer(IDYES);
    m_prompts.QueueFileDialogCancel();
    EXPECT_FALSE(m_doc.SaveModified());

    const QString path = Path(QStringLiteral("g2.txt"));
    m_prompts.Clear();
    m_prompts.QueueMessageBoxAnswer(IDYES);
    m_prompts.QueueFileDialogAnswer(path);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(ReadAll(path), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));

    ASSERT_TRUE(m_doc.AddDataPoint({300, 225}));
    m_prompts.Clear();
    m_prompts.QueueMessageBoxAnswer(IDNO);
    EXPECT_TRUE(m_doc.SaveModified());
    ASSERT_EQ(m_prompts.MessageBoxes().size(), 1u);
    // Once the document has a path, the question names the full path in place of the title.
    EXPECT_EQ(m_prompts.MessageBoxes()[0].text, QStringLiteral("Save Changes to %1?").arg(path));

    // An unmodified document may be discarded without a question, so no answer is queued and no
    // box may appear.
    m_doc.SetModifiedFlag(false);
    m_prompts.Clear();
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(m_prompts.MessageBoxes().empty());
}

// The common check after a refused save: the user is told, and flag, path and title are what they
// were before. The last box is examined because a save through Save As may have asked about
// replacing the file first.
void ExpectFailedSaveKeptEverything(const ScriptedPrompts &prompts, const CPixvalDoc &doc, const QString &path,
                                    const QString &title)
{
    ASSERT_FALSE(prompts.MessageBoxes().empty());
    const MessageBoxRequest &box = prompts.MessageBoxes().back();
    EXPECT_EQ(box.text, QStringLiteral("Failed to save document."));
    EXPECT_EQ(box.Icon(), MB_ICONEXCLAMATION);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), title);
}

TEST_F(PixvalDocTest, FileThatCannotBeOpenedIsNotSaved)
{
    AddThreePoints();
    // The folder does not exist, so neither the file nor a temporary one beside it can be created.
    const QString path = Path(QStringLiteral("missing/g1.txt"));
    EXPECT_FALSE(m_doc.OnSaveDocument(path));
    ExpectFailedSaveKeptEverything(m_prompts, m_doc, QString(), QStringLiteral("Untitled"));
}

// A directory cannot be written; a pipe that nobody reads must be refused, not waited on.
TEST_F(PixvalDocTest, DirectoryOrPipeIsNotSaved)
{
    const QString directory = Path(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString pipe = Path(QStringLiteral("pipe.txt"));
    // Opening a pipe for writing normally waits until someone opens it for reading. Nobody does
    // here, so a save that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    AddThreePoints();
    for (const QString &path : {directory, pipe}) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.Clear();
        EXPECT_FALSE(m_doc.OnSaveDocument(path));
        ExpectFailedSaveKeptEverything(m_prompts, m_doc, QString(), QStringLiteral("Untitled"));
    }
}

// A file without write permission for anyone stays as it is, also for a user who could still
// write it (root), as Save already treats it; so does the file a user's link names.
TEST_F(PixvalDocTest, ReadOnlyFileIsNotReplaced)
{
    const QString file = Path(QStringLiteral("ro.txt"));
    WriteAll(file, "keep me\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString link = Path(QStringLiteral("link.txt"));
    // The link's target is relative and is resolved from the link's own folder, so it names the
    // file just made. Saving through it must neither change that file nor put a new file in the
    // link's place.
    ASSERT_EQ(::symlink("ro.txt", QFile::encodeName(link).constData()), 0);
    AddThreePoints();
    for (const QString &path : {file, link}) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.Clear();
        EXPECT_FALSE(m_doc.OnSaveDocument(path));
        ExpectFailedSaveKeptEverything(m_prompts, m_doc, QString(), QStringLiteral("Untitled"));
        EXPECT_EQ(ReadAll(file), QByteArray("keep me\r\n"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

TEST_F(PixvalDocTest, WriteToAFullDeviceIsAFailure)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device here";
    AddThreePoints();
    // This device can be opened, but every write to it fails for lack of space, so the error shows
    // only after a successful open.
    EXPECT_FALSE(m_doc.OnSaveDocument(QStringLiteral("/dev/full")));
    ExpectFailedSaveKeptEverything(m_prompts, m_doc, QString(), QStringLiteral("Untitled"));

    // Through Save As, the replacement of the existing device confirmed.
    m_prompts.Clear();
    m_prompts.QueueFileDialogAnswer(QStringLiteral("/dev/full"));
    m_prompts.QueueMessageBoxAnswer(IDYES);
    EXPECT_FALSE(m_doc.DoSave(QString()));
    ExpectFailedSaveKeptEverything(m_prompts, m_doc, QString(), QStringLiteral("Untitled"));
    // The name was accepted and the replacement confirmed, yet a failed save must not mark the
    // path as a data file, or the next Save would skip the dialog.
    EXPECT_FALSE(m_doc.PathIsDataFile());
}

// A small tmpfs that fills up while the data file is written; needs the right to mount.
SmallTmpfs FullFileSystem(const QString &dir, const char *options = "size=16k")
{
    // Mounting may be refused to an ordinary user, so callers ask Mounted() first and skip their
    // test if it says no.
    return SmallTmpfs(QFile::encodeName(dir).toStdString(), options, MS_NOSUID | MS_NODEV);
}

TEST_F(PixvalDocTest, WriteToAFullFileSystemIsAFailure)
{
    const QString mountPoint = Path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // A local object, so it is destroyed before the fixture's m_dir removes the folder that holds
    // the mount point.
    const SmallTmpfs fs = FullFileSystem(mountPoint);
    if (!fs.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << fs.Error();

    // The earlier save fits; the next one, of many more points, does not.
    AddThreePoints();
    const QString path = mountPoint + QStringLiteral("/g1.txt");
    m_prompts.QueueFileDialogAnswer(path);
    ASSERT_TRUE(m_doc.DoSave(QString()));
    // Row 17 gives y = 383 / 3.5, written as 109.429, so each line takes at least 12 bytes and
    // 5000 of them at least 60000, far more than the 16 KB available.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(m_doc.AddDataPoint({static_cast<std::int16_t>(i % 400), 17}));
    m_prompts.Clear();
    EXPECT_FALSE(m_doc.DoFileSave());
    ExpectFailedSaveKeptEverything(m_prompts, m_doc, path, QStringLiteral("G1.TXT"));
    EXPECT_EQ(m_doc.m_points.XValues().size(), 5003u);
    // The file saved before is whole and nothing is left beside it.
    EXPECT_EQ(ReadAll(path), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));
    // The folder's listing includes hidden entries, so a temporary file left by the failed write
    // would be found here.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("g1.txt")});
}

// Runs `body` in a child process as the user nobody; its exit code is the result.
int AsNobody(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first: once the user is no longer root, the process may not
        // change its group to this one. Code 99 keeps this failure apart from the results the
        // bodies below return.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    // A failed fork and a child ended by a signal both give -1, which no exit code can equal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The folder takes no new file from its user but the data file may be written: the save rewrites
// the file where it stands. A text the disk has no room for is refused before the old file is
// touched; one that fits replaces it exactly, also when it is shorter than the old text.
TEST_F(PixvalDocTest, AnInPlaceSaveWithoutRoomKeepsTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs and to become the user nobody";
    // The temporary folder is created for its owner alone; the user nobody must be able to pass
    // through it to reach the mount point.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString mountPoint = Path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // The root of this file system belongs to root and is writable by root alone, so the child
    // cannot create a temporary file there. The chown below gives it the data file itself, which
    // leaves writing in place as the one way to save.
    const SmallTmpfs fs = FullFileSystem(mountPoint, "size=64k,mode=0755");
    if (!fs.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << fs.Error();
    const QString path = mountPoint + QStringLiteral("/g1.txt");
    QByteArray old;
    for (int i = 0; old.size() < 8000; ++i)
        old += QByteArray::number(i) + "  " + QByteArray::number(i * 3) + "\r\n";
    WriteAll(path, old);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);

    // About 70 KB of text: more than the whole file system holds.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(m_doc.AddDataPoint({static_cast<std::int16_t>(i % 400), 17}));
    // Runs inside the child, where the prompts' record of the message lives; the parent's
    // m_prompts never sees it. Hence the three codes in place of expectations.
    const auto save = [this, &path] {
        const bool saved = m_doc.OnSaveDocument(path);
        const bool told = !m_prompts.MessageBoxes().empty() &&
                          m_prompts.MessageBoxes().back().text == QStringLiteral("Failed to save document.");
        return saved ? 0 : told ? 1 : 2;
    };
    EXPECT_EQ(AsNobody(save), 1) << "0: saved, 1: refused with the message, 2: refused without it";
    const QByteArray after = ReadAll(path);
    // Compares with == inside EXPECT_TRUE so that a failure reports the two sizes and not some
    // 8000 bytes of text.
    EXPECT_TRUE(after == old) << "the old file of " << old.size() << " bytes is now " << after.size() << " bytes";

    // A second document is needed because m_doc still holds the 5000 points that do not fit.
    CPixvalDoc shorter;
    Calibrate(shorter);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(shorter.AddDataPoint({300, 225}));
    // The new text of 21 bytes replaces one of over 8000, so the file must also be cut to its new
    // length, or old lines would follow the third point.
    EXPECT_EQ(AsNobody([&] { return shorter.OnSaveDocument(path) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("g1.txt")});
}

// Saves of 32,767 points killed at random moments: the file is always the old text or the new,
// whole.
TEST_F(PixvalDocTest, ASaveKilledMidwayLeavesTheOldFileWhole)
{
    const QString path = Path(QStringLiteral("g1.txt"));
    const QByteArray old("5  50\r\n10  60\r\n15  70\r\n");
    // Column and row run through 100 to 499 and 0 to 81, so the points differ and each has its own
    // line, which makes mixed or cut content easy to tell from a whole file.
    for (std::size_t i = 0; i < kMaxDataPoints; ++i)
        ASSERT_TRUE(m_doc.AddDataPoint({static_cast<std::int16_t>(100 + i % 400), static_cast<std::int16_t>(i / 400)}));
    // A first undisturbed save supplies the reference: the children save the same points, so any
    // complete new file must equal these bytes.
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    const QByteArray saved = ReadAll(path);
    ASSERT_GT(saved.size(), 400000);
    std::srand(4711);
    pid_t lastChild = 0;
    for (int round = 0; round < 20; ++round) {
        // Puts the old text back while no child is running. Without it a round could pass on the
        // new text that an earlier round had left.
        WriteAll(path, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop by itself; it saves over and over until the signal ends
        // it, so the kill can land in any stage of a save.
        if (child == 0) {
            for (;;)
                m_doc.OnSaveDocument(path);
        }
        ::usleep(static_cast<useconds_t>(1000 + std::rand() % 20000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is really gone before the file is read. It also frees the process
        // number, which the leftover names below rely on to stand for an ended writer.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const QByteArray now = ReadAll(path);
        EXPECT_TRUE(now == old || now == saved) << "round " << round << ": " << now.size() << " bytes";
        lastChild = child;
    }
    // A kill between naming the new file and the rename leaves it; the next save clears it, and
    // only what a writer that is gone left under a name of exactly that form.
    WriteAll(path + QStringLiteral(".tmp%1-stalecopy012").arg(lastChild), "half");
    // The parent of the test process is still running, so a copy under its number may be in use
    // and must survive.
    WriteAll(path + QStringLiteral(".tmp%1-stillwriting").arg(::getppid()), "busy");
    // Has the number of an ended process but no dash and ending after it, so it does not match the
    // form of a temporary copy and must be kept as somebody's own file.
    WriteAll(path + QStringLiteral(".tmp%1").arg(lastChild), "the user's own");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(ReadAll(path), saved);
    QStringList left =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList kept{QStringLiteral("g1.txt"), QStringLiteral("g1.txt.tmp%1").arg(lastChild),
                     QStringLiteral("g1.txt.tmp%1-stillwriting").arg(::getppid())};
    // Both lists are sorted the same way, because the folder listing has an order of its own. The
    // exact match also shows that no copy from any of the killed rounds remains.
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
}

// Saved through the user's own link, the file it names is replaced and keeps its mode; the link
// stays a link. A new file gets the usual mode less the umask.
TEST_F(PixvalDocTest, SavingKeepsTheUsersLinkAndTheFilesMode)
{
    AddThreePoints();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("kept"))));
    const QString kept = Path(QStringLiteral("kept/data.txt"));
    WriteAll(kept, "old");
    // Mode 0640 is not what a new file gets under the common umask of 022, which would be 0644, so
    // a replacement that lost the old file's mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    const QString link = Path(QStringLiteral("g1.txt"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(m_doc.OnSaveDocument(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(kept), QByteArray("5  50\r\n5  50\r\n5  50\r\n"));
    struct stat st {};
    // Looks at the target and not through the link, so the mode checked is that of the file that
    // now holds the data.
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A new file starts from 0666, and 0666 less 027 is 0640. The umask belongs to the whole
    // process, so the previous one is put back for the tests that follow.
    const mode_t previous = ::umask(027);
    const QString fresh = Path(QStringLiteral("g2.txt"));
    ASSERT_TRUE(m_doc.OnSaveDocument(fresh));
    ::umask(previous);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
