#pragma once

#include <QtGlobal>

// For its scope, notes the warning Qt's JPEG reader logs when the data ends before the picture
// does (the reader then fills the rest with grey and reports success); other messages go on to
// the handler in place before. One at a time, on the thread that decodes.
class PrematureEndWatch {
public:
    PrematureEndWatch();
    ~PrematureEndWatch();
    PrematureEndWatch(const PrematureEndWatch &) = delete;
    PrematureEndWatch &operator=(const PrematureEndWatch &) = delete;

    bool Seen() const;

private:
    QtMessageHandler m_previous;
};
