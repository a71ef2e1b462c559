/*
 * Builds the program's user-interface resources in code and hands them to the framework's
 * registries, where they are found by id. RegisterPixvalResources() is the one entry point and
 * runs the helpers in turn. IDR_MAINFRAME ties the main window's parts together: its title string,
 * menu, accelerators, toolbar bitmaps and icon are all registered under that id. A command is
 * spread over several tables, with its prompt among the strings, its label in the menu and its key
 * in the accelerators, so a change to one often needs the others.
 */
#include "Resources.h"

#include "ResourcesImages.h"

#include "datatable/DataTableStrings.h"
#include "desktop/DesktopIcon.h"

#include "framework/Resources.h"
#include "framework/StringTable.h"

#include <QKeySequence>

namespace {

// Fills the string table with messages, status-bar prompts and indicator texts. A command's id
// doubles as the id of its prompt, so a new command needs an entry here to have one. Text before
// "\n" is the prompt and text after it the tip; entries without "\n", such as ID_VIEW_ZOOM_IN,
// carry no tip.
void RegisterStrings()
{
    // Some entries are tied to code elsewhere. "%1" marks where a number is put in, so a reworded
    // text must keep it. Limits such as 32767 points, a tolerance of 0 to 100 and 1 GB are written
    // out as plain text and must be changed by hand together with the checks they describe. The
    // IDR_MAINFRAME entry is a list of fields split by "\n", so their order matters. The pointer
    // and zoom indicators hold sample readings, "0000, 0000" and "1600 %", not messages.
    CStringTable::Register({
        {IDR_MAINFRAME, "Pixval\nUntitled\nPIXVAL Document"},
        {IDS_PROMPT_ORIGIN, "Click with the RIGHT mouse button on the origin of your plot."},
        {IDS_PROMPT_XAXIS, "Click with the right mouse button on the last labelled point on the X axis of your plot"},
        {IDS_PROMPT_YAXIS, "Click with the right mouse button on the last labelled point on the Y Axis of your plot"},
        {IDS_PCX_UNSUPPORTED,
         "Could not read PCX file.  Pixval supports only monochrome and 256 color PCX files.  Try converting to "
         "BMP format with Paintbrush or other conversion program"},
        {IDS_CSV_FILTER, "Comma-separated values (*.CSV)"},
        {IDS_FIND_POINTS_PICK, "Right-click the curve or a marker"},
        {IDS_FIND_POINTS_TOO_MANY,
         "The %1 points found would pass the limit of 32767 points a document holds.  No points were added."},
        {IDS_FIND_POINTS_UNREADABLE, "Points cannot be found on this picture: its pixels are compressed."},
        {IDS_FIND_POINTS_BAD_FIELD,
         "Please enter a tolerance from 0 to 100, marker sizes from 1 to 32767 pixels (the smaller first) and an X "
         "step above 0."},
        {IDS_REFERENCE_POINT_ARMED, "Right-click a point whose values you know"},
        {IDS_PICTURE_MEMORY, "This picture needs %1 MB of memory. Open it anyway?"},
        {IDS_PDF_TOO_LARGE, "The PDF file is larger than 1 GB and cannot be opened."},
        {AFX_IDS_APP_TITLE, "PIXVAL Windows Application"},
        {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
        {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        // Status-bar prompts of the commands, and after "\n" the toolbar button's tip.
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nLoad Bitmap"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name"},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_FILE_MRU_FILE2, "Open this document"},
        {ID_FILE_MRU_FILE3, "Open this document"},
        {ID_FILE_MRU_FILE4, "Open this document"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {ID_EDIT_AXIS_SETTINGS, "Change settings for axis position and limits\nAxis Settings"},
        {ID_EDIT_DATA, "Edit the digitized data\nData"},
        {ID_EDIT_REMOVE_LAST_POINT, "Remove the newest data point"},
        {ID_EDIT_DELETE_POINT, "Remove the data point whose mark is under the pointer"},
        {ID_EDIT_COPY_ALL_DATA, "Copy every point as a table and put it on the Clipboard"},
        {ID_EDIT_REFERENCE_POINTS, "Add reference points, see how well they agree and choose a fit\nReference Points"},
        {ID_EDIT_FIND_POINTS, "Find every marker of a colour, or a curve at even steps, as data points\nFind Points"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy Bitmap"},
        {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste Bitmap"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {ID_VIEW_ZOOM_IN, "Enlarge the picture by one step"},
        {ID_VIEW_ZOOM_OUT, "Reduce the picture by one step"},
        {ID_VIEW_ACTUAL_SIZE, "Show the picture at one screen pixel per picture pixel"},
        {ID_VIEW_FIT_WINDOW, "Show the whole picture as large as the window allows"},
        {ID_VIEW_AXIS_GRID, "Show or hide lines of constant X and Y over the calibrated picture"},
        {ID_VIEW_MAGNIFIER, "Show or hide the magnifier beside the pointer"},
        {ID_VIEW_SNAP_TO_MARKER, "Put each data point clicked on a marker at the marker's centre"},
        {ID_INDICATOR_POINTER, "0000, 0000"},
        {ID_INDICATOR_ZOOM, "1600 %"},
        {ID_HELP_INDEX, "List Help topics"},
        {ID_HELP_USING, "Display instructions about how to use help"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_HELP, "Display help for current task or command"},
        {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
        {ID_NEXT_PANE, "Switch to the next window pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane"},
        {ID_EDIT_UNDO, "Undo the last action"},
    });
}

// Shortens the menu table below. The text is read as Latin-1, so a character outside that set
// would come out wrong. "&" stands before the letter that picks the item from the keyboard, and
// "\t" sets off the name of its shortcut.
MenuItemDef Item(UINT id, const char *text) { return MenuItemDef(id, QString::fromLatin1(text)); }

// Lays out the menu bar as File, Edit, View and Help. Within each popup every "&" letter is used
// once, which explains odd ones such as "Cop&y All Data" beside "&Copy Bitmap" and "D&elete Point"
// beside "&Data". Check for a clash before adding an item, since a shared letter no longer picks
// one item directly.
void RegisterMenu()
{
    // One entry stands for the recent files, under the first of their four ids; the string table
    // has a prompt for each of the four.
    const MenuItemDef recent(ID_FILE_MRU_FILE1, QStringLiteral("Recent File"), true);
    // The shortcut after "\t" is only a label here. The key itself is bound in
    // RegisterAccelerators(), so "Zoom &In\tCtrl++" and the Qt::Key_Plus entry there must be
    // changed together.
    AfxResources::RegisterMenu(
        IDR_MAINFRAME,
        {
            MenuItemDef::Popup("&File", {Item(ID_FILE_NEW, "&New\tCtrl+N"), Item(ID_FILE_OPEN, "&Load Bitmap\tCtrl+O"),
                                         Item(ID_FILE_SAVE, "&Save\tCtrl+S"), Item(ID_FILE_SAVE_AS, "Save &As..."),
                                         MenuItemDef::Separator(), recent, MenuItemDef::Separator(),
                                         Item(ID_APP_EXIT, "E&xit")}),
            MenuItemDef::Popup(
                "&Edit",
                {Item(ID_EDIT_AXIS_SETTINGS, "&Axis Settings"), Item(ID_EDIT_REFERENCE_POINTS, "&Reference Points..."),
                 Item(ID_EDIT_DATA, "&Data"), Item(ID_EDIT_REMOVE_LAST_POINT, "Remove &Last Point\tBackspace"),
                 Item(ID_EDIT_DELETE_POINT, "D&elete Point\tDel"),
                 Item(ID_EDIT_COPY_ALL_DATA, "Cop&y All Data\tCtrl+Shift+C"),
                 Item(ID_EDIT_FIND_POINTS, "&Find Points..."), MenuItemDef::Separator(),
                 Item(ID_EDIT_COPY, "&Copy Bitmap\tCtrl+C"), Item(ID_EDIT_PASTE, "&Paste Bitmap\tCtrl+V")}),
            MenuItemDef::Popup(
                "&View",
                {Item(ID_VIEW_TOOLBAR, "&Toolbar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"), MenuItemDef::Separator(),
                 Item(ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++"), Item(ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-"),
                 Item(ID_VIEW_ACTUAL_SIZE, "&Actual Size\tCtrl+0"), Item(ID_VIEW_FIT_WINDOW, "&Fit Window"),
                 MenuItemDef::Separator(), Item(ID_VIEW_AXIS_GRID, "Axis &Grid"),
                 Item(ID_VIEW_MAGNIFIER, "&Magnifier\tF9"), Item(ID_VIEW_SNAP_TO_MARKER, "Snap to Mar&ker\tF8")}),
            MenuItemDef::Popup("&Help", {Item(ID_HELP_INDEX, "&Index"), Item(ID_HELP_USING, "&Using Help"),
                                         MenuItemDef::Separator(), Item(ID_APP_ABOUT, "&About PIXVAL...")}),
        });
}

// Binds keys to the same command ids that the menu uses. Some commands have a key but no item in
// the menu above: undo, the two pane switches, and the F1 and Shift+F1 help.
void RegisterAccelerators()
{
    // Several commands have more than one key. Zoom In also takes Ctrl+=, because on many
    // keyboards plus is Shift with the equals key and would otherwise need Shift as well.
    // Ctrl+Insert, Shift+Insert and Alt+Backspace are the older Windows keys for copy, paste and
    // undo. Each key sequence appears once, and a new one must not repeat another: Ctrl+C copies
    // the bitmap while Ctrl+Shift+C copies the data. Backspace and Delete are bound without a
    // modifier and remove different points, the newest one and the one under the pointer.
    AfxResources::RegisterAccelerators(IDR_MAINFRAME,
                                       {
                                           {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
                                           {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
                                           {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
                                           {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
                                           {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
                                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ID_EDIT_COPY_ALL_DATA},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
                                           {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
                                           {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Plus), ID_VIEW_ZOOM_IN},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Equal), ID_VIEW_ZOOM_IN},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Minus), ID_VIEW_ZOOM_OUT},
                                           {QKeySequence(Qt::CTRL | Qt::Key_0), ID_VIEW_ACTUAL_SIZE},
                                           {QKeySequence(Qt::Key_F9), ID_VIEW_MAGNIFIER},
                                           {QKeySequence(Qt::Key_F8), ID_VIEW_SNAP_TO_MARKER},
                                           {QKeySequence(Qt::Key_Backspace), ID_EDIT_REMOVE_LAST_POINT},
                                           {QKeySequence(Qt::Key_Delete), ID_EDIT_DELETE_POINT},
                                           {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
                                           {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
                                           {QKeySequence(Qt::Key_F1), ID_HELP},
                                           {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
                                       });
}

// Describes the About box as data and registers it under IDD_ABOUTBOX, so it is found by id,
// unlike the dialogs whose classes pass their own template to CDialog.
void RegisterAboutDialog()
{
    DialogTemplate about;
    about.caption = QStringLiteral("About PIXVAL");
    about.rect = QRect(34, 22, 217, 127);
    // The controls are spelled out field by field: kind, id, text, rectangle and style, then a
    // last field left empty. The icon control's text is the number of IDR_MAINFRAME, naming the
    // icon by its id. OK is the only control with a tab stop, and as the default button it answers
    // Enter.
    about.controls = {
        {ControlKind::Icon, 0xFFFF, QString::number(IDR_MAINFRAME), QRect(176, 10, 22, 20), WS_VISIBLE, {}},
        {ControlKind::Static,
         0xFFFF,
         QStringLiteral("Pixval Version 1.0"),
         QRect(40, 50, 137, 8),
         WS_VISIBLE | SS_CENTER,
         {}},
        {ControlKind::DefPushButton, IDOK, QStringLiteral("OK"), QRect(92, 103, 32, 14), WS_VISIBLE | WS_TABSTOP, {}},
    };
    // The template is moved into the registry, so about must not be used after this line.
    AfxResources::RegisterDialog(IDD_ABOUTBOX, std::move(about));
}

} // namespace

// Call before the first window, menu or dialog that looks up one of these ids is made.
void RegisterPixvalResources()
{
    RegisterStrings();
    // The data table brings its own strings. Ids must stay distinct between the two sets: string 6
    // is the data table's, which is why the ids in Resources.h go from 5 to 7.
    RegisterDataTableStrings();
    RegisterMenu();
    RegisterAccelerators();
    // The toolbar picture is registered twice under one id, here at normal size and next as the
    // high-resolution drawing. A changed button picture has to be changed in both.
    AfxResources::RegisterBitmap(IDR_MAINFRAME, DrawToolbarBitmap());
    AfxResources::RegisterHighResolutionBitmap(IDR_MAINFRAME, DrawLargeToolbarBitmap());
    // The About box shows an icon by this same id, so changing the id here means changing it there
    // too.
    AfxResources::RegisterIcon(IDR_MAINFRAME, DesktopIcon());
    RegisterAboutDialog();
}
