#pragma once

#include "clipboard/formats/ClipboardFormats.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <limits>

class QImageReader;

class QObject;

// The clipboard calls over QClipboard. CF_DIB is a BMP file (image/bmp): the 14-byte file header
// is added when a DIB is put on the clipboard and taken off when one is read. A DIB put on the
// clipboard is offered as image/png too, for the many programs here that take no BMP. CF_BITMAP is any
// other picture the clipboard offers that Qt can decode. There is no CF_PALETTE here. CF_TEXT is
// text/plain.
//
// Which formats are offered is read when the clipboard changes and kept, so asking does not
// wait on the clipboard's owner. Data set while the clipboard is open is handed over when it is
// closed.

// Starts keeping the offered formats (the program calls it at start; the first query does too).
void StartClipboardWatch();

// False when the clipboard is already open.
bool OpenClipboard(QObject *owner);
bool CloseClipboard();
// Takes the clipboard over, with nothing on it until data is set.
bool EmptyClipboard();
bool IsClipboardFormatAvailable(unsigned format);

// CF_DIB: the packed DIB; CF_TEXT: the text's bytes up to its first NUL (Latin-1). False when
// the clipboard is not open and emptied by the caller, or the format is not one of these.
bool SetClipboardData(unsigned format, const QByteArray &data);
// CF_DIB: the packed DIB behind the file header; CF_TEXT: the text as Latin-1 bytes. Empty when
// the format is not offered or the clipboard is not open.
QByteArray GetClipboardData(unsigned format);
// CF_BITMAP: the picture decoded, turned as its EXIF orientation says; a null image when none
// is offered. A picture whose header declares a side above largestSide is not decoded: a null
// image, its declared size in *tooLarge. Nor is one that `accept` refuses when it is shown the
// reader that has read the header (a picture the clipboard holds decoded is not asked about).
QImage GetClipboardBitmap(int largestSide = std::numeric_limits<int>::max(), QSize *tooLarge = nullptr,
                          const std::function<bool(const QImageReader &)> &accept = {});
