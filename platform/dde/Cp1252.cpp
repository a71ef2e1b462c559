/*
 * Converts text between cp1252 bytes and UTF-16 and derives a D-Bus name from a service's ANSI
 * name. Both directions share one table for the bytes 0x80 to 0x9F; elsewhere byte and code point
 * are equal. Going from bytes to text and back returns the same bytes.
 */
#include "dde/Cp1252.h"

#include "dde/Ddeml.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; the five unassigned ones stand for themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace dde {

char16_t Cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

char UnicodeToCp1252(char16_t codePoint)
{
    // Code points 0x80 to 0x9F must go through the table: 0x81 is found there, but 0x80 is not,
    // because that byte means the euro sign, and it becomes '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

QString FromAnsi(const QByteArray &ansi)
{
    QString text;
    text.reserve(ansi.size());
    for (const char c : ansi)
        text += QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

QByteArray ToAnsi(const QString &text)
{
    QByteArray ansi;
    ansi.reserve(text.size());
    // This walks UTF-16 units, so a character outside the basic plane becomes two question marks.
    for (const QChar ch : text)
        ansi += UnicodeToCp1252(ch.unicode());
    return ansi;
}

// Other bytes become an underscore and two hex digits: "A b" gives "A_20b". A leading digit is
// escaped too, as a part of a bus name may not start with one. The underscore itself becomes
// "_5F", so different services never share a name.
QString ServiceBusName(const QByteArray &ansiService)
{
    QString name = QStringLiteral("org.pixval.Dde.");
    for (qsizetype i = 0; i < ansiService.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansiService[i]);
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        const bool digit = b >= '0' && b <= '9';
        if (letter || (digit && i > 0))
            name += QChar(b);
        else
            name += QStringLiteral("_%1").arg(b, 2, 16, QChar('0')).toUpper();
    }
    if (ansiService.isEmpty())
        name += QStringLiteral("_");
    return name;
}

} // namespace dde
