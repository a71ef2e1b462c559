/*
 * Turns numeric ids into text through two tables: a changeable one filled by the program and a
 * fixed one built in, the first taking precedence. The Afx functions are thin layers over that
 * lookup, joined by a one-argument formatter and a field splitter. Both tables are built on first
 * use, so strings can be registered even during static initialisation. The program's table is
 * shared by the whole process and has no lock, so changes must not overlap lookups on other
 * threads.
 */
#include "framework/StringTable.h"

#include <QStringList>

#include <map>

namespace {

std::map<UINT, QString> &ProgramStrings()
{
    static std::map<UINT, QString> strings;
    return strings;
}

const std::map<UINT, const char *> &StandardStrings()
{
    // Holds pointers to string literals, which live as long as the program; Standard makes a
    // QString from one at each call.
    static const std::map<UINT, const char *> strings = {
        {AFX_IDS_APP_TITLE, ""},
        {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
        {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
        {AFX_IDS_OPENFILE, "File Open"},
        {AFX_IDS_SAVEFILE, "File Save As"},
        {AFX_IDS_ALLFILTER, "All Files (*.*)"},
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDS_RECENT_FILE, "Recent File"},
        {AFX_IDS_REPLACE_FILE, "%1 already exists.\nDo you want to replace it?"},
        {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
        {AFX_IDP_ASK_TO_SAVE, "Save Changes to %1?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
        {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
        {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
        {AFX_IDP_COMMAND_FAILURE, "Command failed."},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "Insufficient memory to perform operation."},
        {AFX_IDP_PARSE_INT, "Please enter an integer."},
        {AFX_IDP_PARSE_REAL, "Please enter a number."},
        {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
        {AFX_IDP_FAILED_INVALID_PATH,
         "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {AFX_IDP_FAILED_DISK_FULL, "Destination disk drive is full."},
        {AFX_IDP_FAILED_ACCESS_READ, "Unable to read from %1, it is opened by someone else."},
        {AFX_IDP_FAILED_ACCESS_WRITE, "Unable to write to %1, it is read-only or opened by someone else."},
        {AFX_IDP_FAILED_IO_ERROR_READ, "An unexpected error occurred while reading %1."},
        {AFX_IDP_FAILED_IO_ERROR_WRITE, "An unexpected error occurred while writing %1."},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
        // Status prompts of the framework's commands.
        {ID_FILE_NEW, "Create a new document"},
        {ID_FILE_OPEN, "Open an existing document"},
        {ID_FILE_CLOSE, "Close the active document"},
        {ID_FILE_SAVE, "Save the active document"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name"},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_FILE_MRU_FILE2, "Open this document"},
        {ID_FILE_MRU_FILE3, "Open this document"},
        {ID_FILE_MRU_FILE4, "Open this document"},
        {ID_APP_ABOUT, "Display program information, version number and copyright"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {ID_HELP_INDEX, "List Help topics"},
        {ID_HELP_USING, "Display instructions about how to use help"},
        {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows"},
        {ID_HELP, "Display help for current task or command"},
        {ID_NEXT_PANE, "Switch to the next window pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane"},
        {ID_EDIT_CLEAR, "Erase the selection"},
        {ID_EDIT_CLEAR_ALL, "Erase everything"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard"},
        {ID_EDIT_FIND, "Find the specified text"},
        {ID_EDIT_PASTE, "Insert Clipboard contents"},
        {ID_EDIT_UNDO, "Undo the last action"},
        {ID_EDIT_REDO, "Redo the previously undone action"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
    };
    return strings;
}

} // namespace

// Entries are stored in list order, so the last text given for a repeated id wins, and ids outside
// the list keep theirs. The text is read as UTF-8.
void CStringTable::Register(std::initializer_list<std::pair<UINT, const char *>> strings)
{
    for (const auto &[id, text] : strings)
        ProgramStrings()[id] = QString::fromUtf8(text);
}

void CStringTable::Register(UINT id, const QString &text) { ProgramStrings()[id] = text; }

// The standard texts are not touched, so Load answers from them alone afterwards.
void CStringTable::Clear() { ProgramStrings().clear(); }

QString CStringTable::Load(UINT id)
{
    const auto &own = ProgramStrings();
    // The key decides, not the text: an id registered with an empty string hides the standard text
    // and loads as empty.
    if (auto it = own.find(id); it != own.end())
        return it->second;
    return Standard(id);
}

// Also true for an id whose text is empty, a case that the result of Load cannot tell from an
// unknown id.
bool CStringTable::Has(UINT id) { return ProgramStrings().count(id) != 0 || StandardStrings().count(id) != 0; }

QString CStringTable::Standard(UINT id)
{
    const auto &standard = StandardStrings();
    if (auto it = standard.find(id); it != standard.end())
        return QString::fromUtf8(it->second);
    return {};
}

// The text is assigned in either case: an unknown id leaves it empty and returns false, so an
// earlier value does not survive a failed load.
bool AfxLoadString(UINT id, QString &text)
{
    text = CStringTable::Load(id);
    return CStringTable::Has(id);
}

QString AfxLoadString(UINT id) { return CStringTable::Load(id); }

// The result is overwritten before the argument is read, so the two must be different strings.
void AfxFormatString1(QString &result, UINT id, const QString &arg)
{
    result = CStringTable::Load(id);
    // Replace every "%1" in one pass so that a "%1" inside the argument stays as it is.
    QString out;
    // For "Save Changes to %1?" and "plan.txt" the loop copies 16 characters, finds "%1" at index
    // 16, appends the name, skips the "1" with the extra increment and copies the "?". A "%" at
    // the very end is copied as it is, because the bounds test fails before the next character is
    // read.
    for (int i = 0; i < result.size(); ++i) {
        if (result[i] == QLatin1Char('%') && i + 1 < result.size() && result[i + 1] == QLatin1Char('1')) {
            out += arg;
            ++i;
        } else {
            out += result[i];
        }
    }
    result = out;
}

QString AfxFormatString1(UINT id, const QString &arg)
{
    QString result;
    AfxFormatString1(result, id, arg);
    return result;
}

// Empty fields are kept, so positions stay fixed: in "A\n\nC" field 1 is empty and field 2 is "C".
// A negative index also gives an empty string.
QString AfxExtractSubString(const QString &full, int index, QChar separator)
{
    const QStringList fields = full.split(separator);
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}
