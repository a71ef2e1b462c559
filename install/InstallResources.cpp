/*
 * Builds the installer's dialogs, menu, shortcuts, strings and icon in code and hands them to the
 * framework's resource tables. The helper functions each return one finished resource, and
 * RegisterInstallResources at the end files them under their ids. It has to run before a window or
 * dialog looks one of them up, and after the Qt application object exists, because the icon is
 * drawn on a QPixmap.
 */
#include "InstallResources.h"

#include "framework/Resources.h"
#include "framework/StringTable.h"

#include <QPainter>
#include <QPixmap>

namespace {

ControlTemplate Control(ControlKind kind, UINT id, const QString &text, QRect rect, UINT style)
{
    // The last field of the template is left empty for every control built here.
    return ControlTemplate{kind, id, text, rect, style, QString()};
}

DialogTemplate FormTemplate()
{
    DialogTemplate form;
    // Rectangles are x, y, width and height. The welcome text starts at 3 and is 255 wide, so it
    // ends at 258, the form's full width; the Cancel button ends at 161 + 14 = 175 of 180. Moving
    // or enlarging controls may mean enlarging this too.
    form.rect = QRect(0, 0, 258, 180);
    form.child = true;
    // Fixed labels share the id 0xFFFF and so cannot be told apart by id. The status line has an
    // id of its own because its text changes while the installer runs.
    form.controls = {
        Control(ControlKind::DefPushButton, IDC_OK, QStringLiteral("OK"), QRect(56, 160, 50, 14), WS_TABSTOP),
        Control(ControlKind::PushButton, IDC_CANCEL, QStringLiteral("Cancel"), QRect(131, 161, 50, 14), WS_TABSTOP),
        Control(ControlKind::Static, 0xFFFF,
                QStringLiteral("Welcome to Pixval.  Specify the destination path below and click the OK button.  "
                               "This program will copy the files and set up a Program Manager Group."),
                QRect(3, 18, 255, 26), SS_LEFT | WS_GROUP),
        Control(ControlKind::Static, 0xFFFF, QStringLiteral("Source Path:"), QRect(2, 52, 50, 8), SS_LEFT | WS_GROUP),
        Control(ControlKind::Edit, IDC_SOURCE_PATH, QString(), QRect(2, 66, 145, 13),
                ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        // Wider than the label needs in the original's font, so the whole text shows in this platform's.
        Control(ControlKind::Static, 0xFFFF, QStringLiteral("Destination Path:"), QRect(2, 89, 90, 8),
                SS_LEFT | WS_GROUP),
        Control(ControlKind::Edit, IDC_DEST_PATH, QString(), QRect(2, 105, 145, 13),
                ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        Control(ControlKind::Static, IDC_STATUS, QStringLiteral(" "), QRect(6, 138, 198, 8), SS_LEFT | WS_GROUP),
    };
    return form;
}

DialogTemplate AboutTemplate()
{
    DialogTemplate about;
    about.caption = QStringLiteral("About INSTALL");
    about.rect = QRect(34, 22, 217, 55);
    // The button uses the standard IDOK, while the form's OK button has its separate IDC_OK.
    about.controls = {
        Control(ControlKind::Icon, 0xFFFF, QStringLiteral("2"), QRect(11, 17, 18, 20), 0),
        Control(ControlKind::Static, 0xFFFF, QStringLiteral("INSTALL Application Version 1.0"), QRect(40, 10, 119, 8),
                SS_LEFT | WS_GROUP),
        Control(ControlKind::DefPushButton, IDOK, QStringLiteral("OK"), QRect(176, 6, 32, 14), WS_TABSTOP | WS_GROUP),
    };
    return about;
}

MenuDef MainMenu()
{
    // The text after a tab only shows the shortcut; the key itself is bound in Accelerators, so
    // change both together. The ampersand marks the letter that is underlined.
    return {
        MenuItemDef::Popup(QStringLiteral("&File"), {{ID_FILE_NEW, QStringLiteral("&New\tCtrl+N")},
                                                     {ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O")},
                                                     {ID_FILE_SAVE, QStringLiteral("&Save\tCtrl+S")},
                                                     {ID_FILE_SAVE_AS, QStringLiteral("Save &As...")},
                                                     MenuItemDef::Separator(),
                                                     {ID_FILE_MRU_FILE1, QStringLiteral("Recent File"), true},
                                                     MenuItemDef::Separator(),
                                                     {ID_APP_EXIT, QStringLiteral("E&xit")}}),
        MenuItemDef::Popup(QStringLiteral("&Edit"), {{ID_EDIT_UNDO, QStringLiteral("&Undo\tCtrl+Z")},
                                                     MenuItemDef::Separator(),
                                                     {ID_EDIT_CUT, QStringLiteral("Cu&t\tCtrl+X")},
                                                     {ID_EDIT_COPY, QStringLiteral("&Copy\tCtrl+C")},
                                                     {ID_EDIT_PASTE, QStringLiteral("&Paste\tCtrl+V")}}),
        MenuItemDef::Popup(QStringLiteral("&Help"), {{ID_APP_ABOUT, QStringLiteral("&About INSTALL...")}}),
    };
}

AcceleratorTable Accelerators()
{
    // Undo, cut, copy and paste each have two key combinations that lead to the same command. The
    // F6 pair has no menu entry, so these keys are its only binding in this table.
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
}

// The program's icon: a disk with an arrow into it.
QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before drawing; what stays undrawn is
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 128));
    // The one-pixel outline adds to the size: 24 by 20 covers x 4 to 28 and y 10 to 30, still
    // inside the 32-pixel square. Later shapes cover earlier ones.
    p.drawRect(4, 10, 24, 20);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(9, 10, 14, 8);
    p.setBrush(Qt::yellow);
    // Symmetric about x = 16, with the tip at y = 9, just above the disk's top edge at 10. The
    // polygon closes itself from the last point to the first.
    const QPoint arrow[] = {{16, 9}, {10, 2}, {13, 2}, {13, 0}, {19, 0}, {19, 2}, {22, 2}};
    p.drawPolygon(arrow, 7);
    // Painting must end before the icon takes its copy of the pixmap.
    p.end();
    return QIcon(pixmap);
}

} // namespace

void RegisterInstallResources()
{
    CStringTable::Register({
        {IDR_MAINFRAME, "Pixval Install\n \nINSTAL Document"},
        {AFX_IDS_APP_TITLE, "Vektorum Install"},
    });
    AfxResources::RegisterDialog(IDD_INSTALL_FORM, FormTemplate());
    AfxResources::RegisterDialog(IDD_ABOUTBOX, AboutTemplate());
    AfxResources::RegisterMenu(IDR_MAINFRAME, MainMenu());
    AfxResources::RegisterAccelerators(IDR_MAINFRAME, Accelerators());
    AfxResources::RegisterIcon(IDR_MAINFRAME, ProgramIcon());
}
