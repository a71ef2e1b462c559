#pragma once

// The program's resource tables, registered at start and found by id: menus, accelerator
// tables, bitmaps, icons and dialog templates. Strings live in CStringTable.

#include "framework/Afx.h"

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

// A menu item: a command (id and text, "\t" before the key text), a separator (id 0, no text,
// no items) or a pop-up (items not empty).
struct MenuItemDef {
    UINT id = ID_SEPARATOR;
    QString text;
    std::vector<MenuItemDef> items;
    bool grayed = false;

    MenuItemDef() = default;
    MenuItemDef(UINT commandId, const QString &itemText, bool itemGrayed = false)
        : id(commandId), text(itemText), grayed(itemGrayed)
    {
    }
    static MenuItemDef Separator() { return {}; }
    static MenuItemDef Popup(const QString &popupText, std::vector<MenuItemDef> popupItems)
    {
        MenuItemDef popup;
        popup.text = popupText;
        popup.items = std::move(popupItems);
        return popup;
    }
};
using MenuDef = std::vector<MenuItemDef>;

struct AcceleratorDef {
    QKeySequence key;
    UINT id;
};
using AcceleratorTable = std::vector<AcceleratorDef>;

// Window styles of dialog controls, as the templates give them.
inline constexpr UINT WS_TABSTOP = 0x00010000;
inline constexpr UINT WS_GROUP = 0x00020000;
inline constexpr UINT WS_BORDER = 0x00800000;
inline constexpr UINT WS_DISABLED = 0x08000000;
inline constexpr UINT WS_VISIBLE = 0x10000000;
inline constexpr UINT ES_LEFT = 0x0000;
inline constexpr UINT ES_CENTER = 0x0001;
inline constexpr UINT ES_RIGHT = 0x0002;
inline constexpr UINT ES_MULTILINE = 0x0004;
inline constexpr UINT ES_AUTOHSCROLL = 0x0080;
inline constexpr UINT ES_READONLY = 0x0800;
inline constexpr UINT SS_LEFT = 0x0000;
inline constexpr UINT SS_CENTER = 0x0001;
inline constexpr UINT SS_RIGHT = 0x0002;

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox, // ticks itself when clicked
    RadioButton,
    GroupBox,
    Static,
    Edit,
    Icon,   // text: the icon resource id as decimal text
    Custom, // a control made by the factory registered for `className`
};

// Buttons, check boxes, edits and custom controls are in the tab chain, in template order;
// statics, group boxes and icons are not.
struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    UINT id = 0xFFFF; // 0xFFFF (or 0) for controls nobody refers to
    QString text;
    QRect rect;        // dialog units: x, y, width, height
    UINT style = 0;    // WS_ / ES_ / SS_ flags
    QString className; // for Custom controls ("GRID.VBX", ...)

    ControlTemplate() = default;
    ControlTemplate(ControlKind controlKind, UINT controlId, const QString &controlText, const QRect &units,
                    UINT controlStyle = 0, const QString &controlClass = {})
        : kind(controlKind), id(controlId), text(controlText), rect(units), style(controlStyle), className(controlClass)
    {
    }
};

struct DialogTemplate {
    QString caption;
    QRect rect; // dialog units; x, y only used for forms (0, 0) and placed dialogs
    QString fontName = QStringLiteral("MS Sans Serif");
    int fontSize = 8;
    bool child = false;                    // a form view's page: no caption, no border
    std::vector<ControlTemplate> controls; // template order = tab order
};

// Dialog units of the template font, in pixels: 1 x unit = 1.5 px, 1 y unit = 13/8 px.
QRect DialogUnitsToPixels(const QRect &units);
QSize DialogUnitsToPixels(const QSize &units);

class AfxResources {
public:
    static void RegisterMenu(UINT id, MenuDef menu);
    static void RegisterAccelerators(UINT id, AcceleratorTable table);
    static void RegisterBitmap(UINT id, QImage bitmap);
    // The same bitmap drawn at twice the resolution, for displays of a high device-pixel ratio.
    static void RegisterHighResolutionBitmap(UINT id, QImage bitmap);
    static void RegisterIcon(UINT id, QIcon icon);
    static void RegisterDialog(UINT id, DialogTemplate dialog);

    // nullptr when the id is not registered.
    static const MenuDef *Menu(UINT id);
    static const AcceleratorTable *Accelerators(UINT id);
    static const QImage *Bitmap(UINT id);
    static const QImage *HighResolutionBitmap(UINT id);
    static const QIcon *Icon(UINT id);
    static const DialogTemplate *Dialog(UINT id);

    static void Clear();
};
