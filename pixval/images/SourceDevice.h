#pragma once

#include "images/ByteSource.h"

#include <QIODevice>

#include <exception>

// A byte source as a read-only, random-access device for Qt's image readers and Poppler. An
// error the source raises (a framework file error) does not travel through their code: the read
// fails, the error is kept, and RethrowError raises it again once they are done. Nothing is read
// beyond the source's length, so a pipe is never waited on.
class SourceDevice : public QIODevice {
public:
    explicit SourceDevice(ByteSource &source);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 position) override;
    // Puts the device and the source itself at the start, for a reader that reads the source
    // directly next.
    void Rewind();
    // Raises the error the source raised, if it did.
    void RethrowError() const;
    bool Failed() const { return bool(m_error); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    ByteSource &m_source;
    qint64 m_length;
    qint64 m_sourcePosition = 0;
    std::exception_ptr m_error;
};
