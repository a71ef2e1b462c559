#pragma once

// The binary interface between a custom-control module (a "*.vbx" shared module) and its host.
// The module exports one C entry point, VBXCreateControl; everything else goes through the two
// tables below: the host's callbacks, handed to the module with each control, and the control's
// functions, handed back. The module never calls the executable directly.
//
// Window messages the host may see first (a wrapper such as a subclassing control) keep the
// numbers and parameters of the Windows messages: the module sends every key press, key release,
// scroll-bar step and dialog-code query to the host's windowProc; whatever the host passes back
// to defaultProc gets the control's own handling.

#include <cstdint>

extern "C" {

inline constexpr std::uint32_t VBX_ABI_VERSION = 1;
#define VBX_ENTRY_POINT_NAME "VBXCreateControl"

// Results of the property functions.
inline constexpr int VBX_OK = 0;
inline constexpr int VBX_ERR_NO_PROPERTY = 1; // no property of that name (or of that type)
inline constexpr int VBX_ERR_RANGE = 2;       // value or index out of range: the old value is kept
inline constexpr int VBX_ERR_READ_ONLY = 3;

// Window messages routed through the host.
inline constexpr unsigned VBX_WM_GETDLGCODE = 0x0087;
inline constexpr unsigned VBX_WM_KEYDOWN = 0x0100;
inline constexpr unsigned VBX_WM_KEYUP = 0x0101;
inline constexpr unsigned VBX_WM_HSCROLL = 0x0114;
inline constexpr unsigned VBX_WM_VSCROLL = 0x0115;

typedef struct VbxControl VbxControl; // opaque: the module's control

// Given by the host for each control; `context` is handed back unchanged with every callback.
struct VbxHostCallbacks {
    std::uint32_t abiVersion;
    void *context;
    // An event of the control ("DBLCLICK", ...).
    void (*fireEvent)(void *context, const char *eventName);
    // The resolution (pixels per inch) of the control's display, horizontal or vertical. Twips
    // convert with it on both sides of the boundary.
    int (*logPixels)(void *context, int vertical);
    // The messages above, before the control's own handling; the host gives the result (for
    // VBX_WM_GETDLGCODE the dialog code).
    long (*windowProc)(void *context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
};

// The functions of a created control. Numbers are 32-bit signed; `index` is used by indexed
// properties ("ColWidth", "RowHeight") and ignored by the others.
struct VbxControlFunctions {
    std::uint32_t abiVersion;
    // The control's widget (a QWidget *), a child of the parent given at creation.
    void *(*widget)(VbxControl *control);
    int (*getNum)(VbxControl *control, const char *name, std::int32_t index, std::int32_t *value);
    int (*setNum)(VbxControl *control, const char *name, std::int32_t index, std::int32_t value);
    // UTF-8 text; the returned pointer stays valid until the next call on the control.
    int (*getStr)(VbxControl *control, const char *name, std::int32_t index, const char **value);
    int (*setStr)(VbxControl *control, const char *name, std::int32_t index, const char *value);
    // The control's own handling of a routed message.
    long (*defaultProc)(VbxControl *control, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Deletes the control and its widget.
    void (*destroy)(VbxControl *control);
};

// Creates a control of `className` ("Grid") as a child of `parentWidget` (a QWidget *). Gives
// nullptr, with *functions untouched, for an unknown class or a host of another ABI version.
typedef VbxControl *(*VbxCreateControlFn)(const char *className, void *parentWidget, const VbxHostCallbacks *host,
                                          const VbxControlFunctions **functions);
}

// Codes of the messages, as Windows numbers them.
namespace vbx {
inline constexpr long DLGC_WANTARROWS = 0x0001;
inline constexpr long DLGC_WANTTAB = 0x0002;
inline constexpr long DLGC_WANTALLKEYS = 0x0004;
inline constexpr long DLGC_WANTCHARS = 0x0080;

inline constexpr unsigned SB_LINEUP = 0;
inline constexpr unsigned SB_LINEDOWN = 1;
inline constexpr unsigned SB_PAGEUP = 2;
inline constexpr unsigned SB_PAGEDOWN = 3;
inline constexpr unsigned SB_THUMBPOSITION = 4;
inline constexpr unsigned SB_THUMBTRACK = 5;
inline constexpr unsigned SB_TOP = 6;
inline constexpr unsigned SB_BOTTOM = 7;
inline constexpr unsigned SB_ENDSCROLL = 8;

inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_F1 = 0x70;

// lParam of a key message: repeat count in the low word, bit 30 set for an auto-repeat.
inline constexpr std::intptr_t KEY_REPEAT_FLAG = std::intptr_t{1} << 30;
} // namespace vbx
