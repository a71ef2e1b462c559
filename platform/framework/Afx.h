/*
 * Supplies colour helpers and constants known from the Windows API and MFC without needing a
 * Windows header. The values are of three sorts: plain numbers such as dialog results, flag words
 * whose parts are joined with OR and separated with masks, and ids that lie in numbered blocks.
 * Everything is constexpr, and the constants are inline, so many source files can include the
 * header without clashing definitions.
 */
#pragma once

// Identifiers and flags shared by the framework and the programs built on it: dialog results,
// message-box styles, the framework's command ids and the ids of its standard strings.

#include <cstdint>

using UINT = unsigned int;
using COLORREF = std::uint32_t;

// Red goes into the lowest byte and the top byte stays 0: RGB(255, 128, 0) is 0x0080FF. Each part
// is cut to eight bits, not clamped, so 300 becomes 44.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
// The three readers undo RGB: from 0x0080FF they return 255, 128 and 0. They ignore the top byte.
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFFu; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFFu; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFFu; }

// Dialog and message-box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message-box styles: buttons, icon and default button.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
// The button sets are numbers, not single bits, so they must be masked and compared, and two of
// them must not be joined. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124, and this mask
// gives back 0x0004.
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// Has the bits of both MB_ICONHAND and MB_ICONQUESTION. Testing single bits would mistake it for
// either, so compare the value under MB_ICONMASK.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// Zero, so a style that names no default button means the first one. Under MB_DEFMASK the value
// shifted right by eight is the button's index from 0: MB_DEFBUTTON3 gives 2.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
// The modality bits lie above the three masks, so they do not disturb the button, icon or
// default-button parts.
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Common file dialog flags.
inline constexpr UINT OFN_READONLY = 0x0001;
// Unlike the button sets, each of these flags is a bit of its own and can be combined and tested
// freely.
inline constexpr UINT OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr UINT OFN_HIDEREADONLY = 0x0004;
inline constexpr UINT OFN_NOCHANGEDIR = 0x0008;
inline constexpr UINT OFN_PATHMUSTEXIST = 0x0800;
inline constexpr UINT OFN_FILEMUSTEXIST = 0x1000;
inline constexpr UINT OFN_CREATEPROMPT = 0x2000;

// The framework's command ids.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
// The recent-file ids are consecutive, so the id less this one is the entry's index:
// ID_FILE_MRU_FILE4 gives 3. Entries after the fourth have no constant of their own.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_FILE2 = 57617;
inline constexpr UINT ID_FILE_MRU_FILE3 = 57618;
inline constexpr UINT ID_FILE_MRU_FILE4 = 57619;
inline constexpr UINT ID_FILE_MRU_LAST = 57631; // sixteen entries at most
// Follows directly after ID_FILE_MRU_LAST, so the recent-file range cannot grow without running
// into the edit commands.
inline constexpr UINT ID_EDIT_CLEAR = 57632;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 57633;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_FIND = 57636;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_USING = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57668;
inline constexpr UINT ID_HELP = 57669;
inline constexpr UINT ID_DEFAULT_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
// This command and the next have the same numbers as the AFX_IDW_ ids of the two bars below. In
// MFC the command id also finds the bar to show or hide, so the pairs have to stay equal.
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// Child window ids of the control bars, and the status-bar indicators.
inline constexpr UINT AFX_IDW_TOOLBAR = 59392;
inline constexpr UINT AFX_IDW_STATUS_BAR = 59393;
inline constexpr UINT AFX_IDW_PANE_FIRST = 59648;
inline constexpr UINT ID_INDICATOR_EXT = 59136;
// The indicator ids run without a gap from 59136 to 59141.
inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;
inline constexpr UINT ID_INDICATOR_OVR = 59140;
inline constexpr UINT ID_INDICATOR_REC = 59141;

// Resource id of the main frame's menu, accelerators, icon and template string.
inline constexpr UINT IDR_MAINFRAME = 2;

// The framework's standard strings (texts in StringTable.cpp).
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
// None of the string ids here equals one of the command ids above, so texts for both could be
// looked up by number without a clash.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr UINT AFX_IDS_HELPMODEMESSAGE = 57346;
inline constexpr UINT AFX_IDS_OPENFILE = 61440;
inline constexpr UINT AFX_IDS_SAVEFILE = 61441;
inline constexpr UINT AFX_IDS_ALLFILTER = 61442;
inline constexpr UINT AFX_IDS_UNTITLED = 61443;
inline constexpr UINT AFX_IDS_RECENT_FILE = 61444;
inline constexpr UINT AFX_IDS_REPLACE_FILE = 61445;
inline constexpr UINT AFX_IDP_INVALID_FILENAME = 61696;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
// The numbers jump here from 61700 to 61703, and again further down, so the message ids cannot be
// treated as one unbroken range.
inline constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;
inline constexpr UINT AFX_IDP_INTERNAL_FAILURE = 61704;
inline constexpr UINT AFX_IDP_COMMAND_FAILURE = 61705;
inline constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 61706;
inline constexpr UINT AFX_IDP_PARSE_INT = 61712;
inline constexpr UINT AFX_IDP_PARSE_REAL = 61713;
inline constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728;
inline constexpr UINT AFX_IDP_FAILED_INVALID_PATH = 61729;
inline constexpr UINT AFX_IDP_FAILED_DISK_FULL = 61730;
inline constexpr UINT AFX_IDP_FAILED_ACCESS_READ = 61731;
inline constexpr UINT AFX_IDP_FAILED_ACCESS_WRITE = 61732;
inline constexpr UINT AFX_IDP_FAILED_IO_ERROR_READ = 61733;
inline constexpr UINT AFX_IDP_FAILED_IO_ERROR_WRITE = 61734;
