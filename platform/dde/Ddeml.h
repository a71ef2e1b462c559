#pragma once
// The DDE management library over the D-Bus session bus, client and server halves.
//
// Wire form: DDE service S is the bus name org.pixval.Dde.S (a character a bus name cannot hold
// written as '_' and two hex digits), object /org/pixval/Dde, interface org.pixval.Dde, methods
// Connect(s topic) -> t conversation (0 refuses), Execute(t conversation, ay data) -> b acknowledged,
// Disconnect(t conversation). Execute's data are the command's bytes exactly as the client passed
// them (Windows ANSI, terminating NUL included).
//
// A server's callbacks run in the thread that called DdeInitialize, while its Qt event loop runs.
// An execute's data are given as CF_TEXT (clipboard/ClipboardFormats.h).
#include "clipboard/formats/ClipboardFormats.h"

#include <cstdint>

#include <QString>

using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;

struct HSZ__;
struct HCONV__;
struct HDDEDATA__;
using HSZ = HSZ__ *;
using HCONV = HCONV__ *;
using HDDEDATA = HDDEDATA__ *;

using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, DWORD data1,
                                 DWORD data2);

// DdeInitialize commands
constexpr DWORD APPCLASS_STANDARD = 0x00000000;
constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
// Code pages of string handles
constexpr int CP_WINANSI = 1004;
// Transaction types
constexpr UINT XTYP_CONNECT = 0x1062;
constexpr UINT XTYP_CONNECT_CONFIRM = 0x8072;
constexpr UINT XTYP_DISCONNECT = 0x80C2;
constexpr UINT XTYP_EXECUTE = 0x4050;
// Callback results of an execute
constexpr DWORD DDE_FACK = 0x8000;
constexpr DWORD DDE_FBUSY = 0x4000;
constexpr DWORD DDE_FNOTPROCESSED = 0x0000;
// DdeNameService commands
constexpr UINT DNS_REGISTER = 0x0001;
constexpr UINT DNS_UNREGISTER = 0x0002;
// Time-out value that asks for an asynchronous transaction (not supported here)
constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;
// Errors
constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400a;
constexpr UINT DMLERR_SERVER_DIED = 0x400e;
constexpr UINT DMLERR_SYS_ERROR = 0x400f;

// Fails with DMLERR_SYS_ERROR when there is no session bus (DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus; no bus is ever started). *instance must be 0 on entry.
UINT DdeInitialize(DWORD *instance, PFNCALLBACK callback, DWORD commands, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
UINT DdeGetLastError(DWORD instance);

HSZ DdeCreateStringHandle(DWORD instance, const char *text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz);
// Copies the handle's text (Windows ANSI, NUL-terminated) into buffer; returns its length
// without the NUL. With a null buffer, returns the length only.
DWORD DdeQueryString(DWORD instance, HSZ hsz, char *buffer, DWORD size, int codePage);
// 0 when equal without regard to case, as DDE compares names.
int DdeCmpStringHandles(HSZ a, HSZ b);

// Client half. DdeConnect waits with the bus's ordinary time-out (a D-Bus activation of the
// server happens there); a service nobody owns gives no conversation.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void *context);
// Only XTYP_EXECUTE with a synchronous time-out in milliseconds: non-zero when the server
// acknowledged the command in time.
HDDEDATA DdeClientTransaction(const unsigned char *data, DWORD size, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD *result);
BOOL DdeDisconnect(HCONV conv);

// Server half: registers (or gives up) the service name on the bus; non-zero on success.
HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT command);
// The bytes of an execute's data handle, valid during the callback.
DWORD DdeGetData(HDDEDATA data, unsigned char *buffer, DWORD size, DWORD offset);
unsigned char *DdeAccessData(HDDEDATA data, DWORD *size);
BOOL DdeUnaccessData(HDDEDATA data);

namespace dde {
// The bus name of a DDE service ("PROGMAN" -> "org.pixval.Dde.PROGMAN").
QString ServiceBusName(const QByteArray &ansiService);
inline constexpr const char *kObjectPath = "/org/pixval/Dde";
inline constexpr const char *kInterface = "org.pixval.Dde";
// Windows ANSI (code page 1252) to and from Unicode.
QString FromAnsi(const QByteArray &ansi);
QByteArray ToAnsi(const QString &text);
} // namespace dde
