#include "ProgmanGroup.h"

namespace {

// Program Manager's command language quotes an argument with double quotes; a comma or a
// parenthesis inside one would otherwise end it.
QString Argument(const QString &text)
{
    for (const QChar c : text)
        if (QStringLiteral(",()[]").contains(c))
            return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

QByteArray AddItem(const QString &commandLine, const QString &caption = {})
{
    QString text = QStringLiteral("[AddItem(") + Argument(commandLine);
    if (!caption.isEmpty())
        text += QLatin1Char(',') + caption;
    return dde::ToAnsi(text + QStringLiteral(")]"));
}

} // namespace

std::vector<QByteArray> ProgmanCommands(const QString &dir)
{
    return {
        QByteArray("[CreateGroup(Pixval)]"),
        AddItem(dir + QStringLiteral("pixval.exe"), QStringLiteral("Pixval")),
        AddItem(QStringLiteral("winhelp.exe ") + dir + QStringLiteral("pixval.hlp"), QStringLiteral("Pixval Help")),
        AddItem(dir + QStringLiteral("pixval.wri")),
        AddItem(dir + QStringLiteral("register.txt")),
        AddItem(dir + QStringLiteral("readme.txt")),
        AddItem(dir + QStringLiteral("license.wri")),
    };
}

bool CanNameInProgmanCommand(const QString &dir)
{
    // A blank would split the command line where Program Manager takes the program's name.
    for (const QChar c : dir)
        if (c == QLatin1Char('"') || c == QLatin1Char(' ') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return dde::FromAnsi(dde::ToAnsi(dir)) == dir;
}

HDDEDATA ProgmanDdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return nullptr; }

bool ExecuteProgmanCommand(DWORD instance, const QByteArray &text)
{
    HSZ progman = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    bool acknowledged = false;
    if (HCONV conv = DdeConnect(instance, progman, progman, nullptr)) {
        DWORD result = 0;
        // the text goes with its terminating NUL
        acknowledged = DdeClientTransaction(reinterpret_cast<const unsigned char *>(text.constData()),
                                            static_cast<DWORD>(text.size()) + 1, conv, nullptr, CF_TEXT, XTYP_EXECUTE,
                                            kProgmanTimeoutMs, &result) != nullptr;
        DdeDisconnect(conv);
    }
    DdeFreeStringHandle(instance, progman);
    return acknowledged;
}

bool CreateProgramGroup(InstallForm &form)
{
    if (form.m_destPath.isEmpty() || !form.m_destPath.endsWith(QLatin1Char('\\')))
        form.m_destPath += QLatin1Char('\\');
    DWORD instance = 0;
    if (DdeInitialize(&instance, &ProgmanDdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    // Program Manager's answers change nothing: a refused command does not stop the next one.
    for (const QByteArray &command : ProgmanCommands(form.m_destPath))
        ExecuteProgmanCommand(instance, command);
    DdeUninitialize(instance);
    return true;
}
