#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <cstring>
#include <string>

// The warnings of the category pixval.io while it lives; everything else goes on as before.
class IoLogCapture {
public:
    IoLogCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(Capture);
    }
    ~IoLogCapture() { qInstallMessageHandler(s_previous); }
    IoLogCapture(const IoLogCapture &) = delete;
    IoLogCapture &operator=(const IoLogCapture &) = delete;

    // The lines so far, one a line of the text.
    static std::string Text() { return s_lines.join(QLatin1Char('\n')).toStdString(); }

private:
    static void Capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category != nullptr && std::strcmp(context.category, "pixval.io") == 0) {
            if (type == QtWarningMsg)
                s_lines.append(text);
            return;
        }
        if (s_previous != nullptr)
            s_previous(type, context, text);
    }

    inline static QStringList s_lines;
    inline static QtMessageHandler s_previous = nullptr;
};
