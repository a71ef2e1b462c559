/*
 * Checks how documents are saved, opened and started anew, and which questions and messages the
 * user gets on the way. The fixture joins an application, a document and a prompt script over a
 * temporary directory, so the files are real while the dialogs are answered from a queue. A test
 * queues its answers first, then calls the document or application, and afterwards reads the
 * recorded requests. The single-template test lets the application create its own document, frame
 * and view, and reaches them through globals that the factory functions set.
 */
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/File.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/StringTable.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Writes one line; can be told to fail like a document whose file cannot be opened.
struct DataDoc : CDocument {
    bool failSave = false;
    // Counts attempts, including those that fail, because it is raised before the file is opened.
    int saves = 0;
    // Lets a test tell whether the document was started over.
    int deletes = 0;
    bool OnSaveDocument(const QString &path) override
    {
        ++saves;
        CFile file;
        CFileException error;
        // With failSave set the file is not opened at all, so the error keeps its initial state
        // and the report is expected to use the fallback message passed as the last argument.
        if (failSave || !file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
            ReportSaveLoadException(path, &error, true, AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
        // Five bytes: two digits, two blanks and the newline, without the terminating zero.
        file.Write("1  2\n", 5);
        file.Close();
        // Reached only after the write, so a failed save leaves the document marked as modified.
        SetModifiedFlag(false);
        return true;
    }
    void DeleteContents() override { ++deletes; }
};

struct FrameworkDocument : ::testing::Test {
    void SetUp() override
    {
        // The application title is registered because the save question uses it as its caption.
        CStringTable::Register(
            {{2, "Pixval\nUntitled\nPIXVAL Document"}, {AFX_IDS_APP_TITLE, "PIXVAL Windows Application"}});
        ASSERT_TRUE(dir.isValid());
        // Keeps the settings file inside the temporary directory. It has to be set before the
        // settings are loaded two lines below.
        app.m_profileName = dir.filePath("PIXVAL.INI");
        app.InitModuleNames();
        app.LoadStdProfileSettings(4);
        doc.SetTitle("Untitled");
    }
    void TearDown() override { CStringTable::Clear(); }
    // Declared first and therefore destroyed last, after the application and document that use
    // paths in it.
    QTemporaryDir dir;
    CWinApp app;
    DataDoc doc;
    ScriptedPrompts prompts;
};

} // namespace

TEST(FrameworkSaveAs, ProposalIsThePathOrTheTitleCutToEightCharacters)
{
    // The title is cut at the first blank, #, %, ;, slash or backslash, and then to eight
    // characters. "PIXVAL Document" gives "PIXVAL", "LONGERTITLE" gives "LONGERTI", and a leading
    // blank leaves nothing.
    const std::pair<const char *, const char *> titles[] = {
        {"Untitled", "Untitled"},
        {"PIXVAL Document", "PIXVAL"},
        {"A#B", "A"},
        {"50%off", "50"},
        {"x;y", "x"},
        {"dir/name", "dir"},
        {"back\\slash", "back"},
        {"LONGERTITLE", "LONGERTI"},
        {" leading", ""},
        {"", ""},
    };
    for (const auto &[title, proposal] : titles)
        EXPECT_EQ(CDocument::SaveAsProposal({}, title), proposal) << title;
    // A document that already has a path proposes it whole, without cutting.
    EXPECT_EQ(CDocument::SaveAsProposal("/home/u/graphs/PLOT.BMP", "PLOT.BMP"), "/home/u/graphs/PLOT.BMP");
}

TEST_F(FrameworkDocument, SaveAsWritesTakesTheUpperCasedNameAndEntersTheRecentList)
{
    // The lower-case name shows the difference checked below: the path keeps its case, while the
    // title becomes "G1.TXT".
    const QString path = dir.filePath("g1.txt");
    prompts.QueueFileDialogAnswer(path);
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.DoFileSave()); // no path yet: Save goes to Save As
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    const FileDialogRequest &request = prompts.FileDialogs()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "File Save As");
    // The title has exactly eight letters, so it is proposed uncut.
    EXPECT_EQ(request.initialPath, "Untitled");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "All Files (*.*)");
    EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "G1.TXT");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(app.m_pRecentFileList->Paths(), QStringList({path}));

    // The path now exists and is writable: Save writes it without asking.
    EXPECT_TRUE(doc.DoFileSave());
    // Still the one dialog from the first save.
    EXPECT_EQ(prompts.FileDialogs().size(), 1u);
    EXPECT_EQ(doc.saves, 2);
}

TEST_F(FrameworkDocument, SaveOfAVanishedPathGoesToSaveAsAndReplacingIsConfirmed)
{
    const QString picture = dir.filePath("PLOT.BMP");
    const QString other = dir.filePath("OTHER.TXT");
    // Creates an empty file, so that choosing it raises the question about replacing. The
    // temporary QFile closes it at the end of the statement.
    QFile(other).open(QIODevice::WriteOnly);
    doc.SetPathName(picture, false); // opened from there, but the file is gone
    prompts.QueueFileDialogAnswer(other);
    prompts.QueueMessageBoxAnswer(IDNO); // do not replace: the dialog comes again
    // Ends the loop of dialog and question. Without it the second dialog would have no answer.
    prompts.QueueFileDialogCancel();
    EXPECT_FALSE(doc.DoFileSave());
    ASSERT_EQ(prompts.FileDialogs().size(), 2u);
    EXPECT_EQ(prompts.FileDialogs()[0].initialPath, picture);
    // The second dialog starts from the name just chosen, not from the document's own path.
    EXPECT_EQ(prompts.FileDialogs()[1].initialPath, other);
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, other + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompts.MessageBoxes()[0].Buttons(), MB_YESNO);
    // The second button of a Yes/No box is No, so pressing Return by habit does not replace the
    // file.
    EXPECT_EQ(prompts.MessageBoxes()[0].type & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_EQ(doc.saves, 0);
    // Cancelling leaves the document tied to its old path, even though another name was chosen on
    // the way.
    EXPECT_EQ(doc.GetPathName(), picture);

    prompts.QueueFileDialogAnswer(other);
    prompts.QueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(doc.GetPathName(), other);
}

TEST_F(FrameworkDocument, SaveOfAReadOnlyFileGoesToSaveAs)
{
    const QString path = dir.filePath("READONLY.TXT");
    QFile(path).open(QIODevice::WriteOnly);
    // The file exists but cannot be written, which is a different reason for Save As than a
    // missing file.
    QFile::setPermissions(path, QFile::ReadOwner);
    doc.SetPathName(path, false);
    prompts.QueueFileDialogCancel();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(prompts.FileDialogs().size(), 1u);
    EXPECT_EQ(doc.saves, 0);
}

TEST_F(FrameworkDocument, SaveQuestionYesNoCancel)
{
    struct Case {
        int answer;
        bool failSave;
        bool result;
        int saves;
    };
    // The result says whether the caller may go on. No allows it without saving, Cancel forbids
    // it, and Yes depends on the save: in the last row one attempt is made, it fails, and the
    // answer is false.
    const Case cases[] = {
        {IDCANCEL, false, false, 0}, {IDNO, false, true, 0}, {IDYES, false, true, 1}, {IDYES, true, false, 1}};
    for (const Case &c : cases) {
        // Drops the requests of the previous row, so that index 0 below is this row's question.
        prompts.Clear();
        doc.saves = 0;
        doc.failSave = c.failSave;
        doc.SetModifiedFlag();
        const QString path = dir.filePath("data.txt");
        doc.SetPathName(path, false);
        // The file has to exist and be writable, or Yes would lead to a Save As dialog for which
        // nothing is queued.
        QFile(path).open(QIODevice::WriteOnly);
        prompts.QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.result) << c.answer;
        EXPECT_EQ(doc.saves, c.saves);
        ASSERT_GE(prompts.MessageBoxes().size(), 1u);
        const MessageBoxRequest &ask = prompts.MessageBoxes()[0];
        EXPECT_EQ(ask.text, "Save Changes to " + path + "?");
        EXPECT_EQ(ask.caption, "PIXVAL Windows Application");
        EXPECT_EQ(ask.Buttons(), MB_YESNOCANCEL);
        if (c.failSave) {
            // The question comes first and the failure report from the document's own save second.
            ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
            EXPECT_EQ(prompts.MessageBoxes()[1].text, "Failed to save document.");
            EXPECT_EQ(prompts.MessageBoxes()[1].Icon(), MB_ICONEXCLAMATION);
        }
    }
    prompts.Clear();
    doc.SetModifiedFlag(false);
    // An unmodified document may be given up without a question, so no answer is queued.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompts.MessageBoxes().empty());
}

TEST_F(FrameworkDocument, LoadFailureReportChoosesItsTextByCause)
{
    // Several causes share a text. A missing file and a bad path read alike, as do generic,
    // hardware and seek errors. A sharing violation and "none" have no text of their own and get
    // the fallback passed in the call.
    const std::pair<int, const char *> causes[] = {
        {CFileException::fileNotFound,
         "/p/x.bmp\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {CFileException::badPath,
         "/p/x.bmp\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {CFileException::accessDenied, "Unable to read from /p/x.bmp, it is opened by someone else."},
        {CFileException::generic, "An unexpected error occurred while reading /p/x.bmp."},
        {CFileException::hardIO, "An unexpected error occurred while reading /p/x.bmp."},
        {CFileException::badSeek, "An unexpected error occurred while reading /p/x.bmp."},
        {CFileException::diskFull, "Destination disk drive is full."},
        {CFileException::sharingViolation, "Failed to open document."},
        {CFileException::none, "Failed to open document."},
    };
    for (const auto &[cause, text] : causes) {
        CFileException error(cause);
        doc.ReportSaveLoadException("/p/x.bmp", &error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
    }
    // An exception that is not a file error carries no cause, so it also ends in the fallback
    // message.
    const std::runtime_error other("not a file error");
    doc.ReportSaveLoadException("/p/x.bmp", &other, false, AFX_IDP_FAILED_TO_OPEN_DOC);
    // One box per report, in call order, so box i belongs to cause i. The extra one is the
    // runtime_error.
    ASSERT_EQ(prompts.MessageBoxes().size(), std::size(causes) + 1);
    for (std::size_t i = 0; i < std::size(causes); ++i) {
        EXPECT_EQ(prompts.MessageBoxes()[i].text, causes[i].second) << CFileException::CauseName(causes[i].first);
        EXPECT_EQ(prompts.MessageBoxes()[i].Icon(), MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(prompts.MessageBoxes().back().text, "Failed to open document.");
}

namespace {

struct CountingView : CView {
    std::vector<long> hints;
    void OnDraw(CDC *) override {}
    // Records the hint of each update, so the list shows how many updates came and with what
    // value.
    void OnUpdate(CView *, long hint, void *) override { hints.push_back(hint); }
};

// Set by the factory lambdas, because the template creates the objects and the test could not
// reach them otherwise. These pointers do not own anything.
CountingView *g_view = nullptr;
DataDoc *g_doc = nullptr;

} // namespace

TEST_F(FrameworkDocument, SingleTemplateCreatesOnceAndReusesFrameDocumentAndView)
{
    auto *docTemplate = new CSingleDocTemplate(
        2, [] { return g_doc = new DataDoc; }, [] { return new CFrameWnd; }, [] { return g_view = new CountingView; });
    app.AddDocTemplate(docTemplate);
    app.OnFileNew();
    ASSERT_NE(g_doc, nullptr);
    CFrameWnd *frame = docTemplate->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(frame->windowTitle(), "Pixval - Untitled");
    // Starting the first document sends the view one update, with hint 0.
    EXPECT_EQ(g_view->hints, std::vector<long>{0});
    EXPECT_EQ(g_view->GetDocument(), g_doc);

    // Remembered so that a later New can be shown to reuse the same objects.
    DataDoc *first = g_doc;
    CView *firstView = g_view;
    g_doc->SetModifiedFlag();
    prompts.QueueMessageBoxAnswer(IDCANCEL);
    app.OnFileNew(); // the save question's Cancel stops New
    EXPECT_TRUE(first->IsModified());
    prompts.QueueMessageBoxAnswer(IDNO);
    app.OnFileNew();
    EXPECT_EQ(g_doc, first);
    EXPECT_EQ(g_view, firstView);
    EXPECT_FALSE(first->IsModified());
    // Two entries after three calls to New: the cancelled one did not update the view.
    EXPECT_EQ(g_view->hints, (std::vector<long>{0, 0}));

    const QString missing = dir.filePath("gone.bmp");
    // The document is unmodified at this point, so no save question comes first.
    EXPECT_EQ(app.OpenDocumentFile(missing), nullptr);
    ASSERT_FALSE(prompts.MessageBoxes().empty());
    EXPECT_EQ(prompts.MessageBoxes().back().text, AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, missing));
    EXPECT_EQ(frame->windowTitle(), "Pixval - Untitled");

    // Kept unsaved (No), then an open that cannot even open its file: the document is as it was,
    // still modified, not started over.
    g_doc->SetModifiedFlag();
    const int deletes = g_doc->deletes;
    prompts.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(app.OpenDocumentFile(missing), nullptr);
    EXPECT_EQ(prompts.MessageBoxes().back().text, AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, missing));
    // An unchanged count means the contents were not cleared before the file turned out to be
    // missing.
    EXPECT_EQ(g_doc->deletes, deletes);
    EXPECT_TRUE(g_doc->IsModified());
}

// A document without data of its own saves an empty file in place of the old one; a path that
// cannot take a file is reported and the document stays modified.
TEST_F(FrameworkDocument, TheBaseDocumentSavesAnEmptyFileWhole)
{
    CDocument plain;
    const QString path = dir.filePath("OLD.TXT");
    {
        // The inner scope closes the file before the document saves over it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    plain.SetModifiedFlag();
    EXPECT_TRUE(plain.OnSaveDocument(path));
    // The file held three bytes, so a size of zero shows that the old contents were replaced.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(plain.IsModified());
    // No helper file may be left beside the saved one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"OLD.TXT"});

    plain.SetModifiedFlag();
    // The directory "missing" does not exist, so the file cannot be created there.
    EXPECT_FALSE(plain.OnSaveDocument(dir.filePath("missing/NEW.TXT")));
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
    EXPECT_TRUE(plain.IsModified());
}
