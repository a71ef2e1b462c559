#pragma once

// File objects with the framework's file errors: every failure of open, read, write, seek and
// close raises a CFileException whose cause is mapped from errno (a full disk is diskFull).
// Small reads and writes of a regular file go through a buffer of the object's own, so that a
// copy in small blocks costs few system calls; a write the buffer still holds fails at the
// latest at Flush or Close.

#include "framework/Afx.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

// Base of the framework's exceptions.
class CException : public std::exception {
public:
    const char *what() const noexcept override { return "framework exception"; }
    // The text a report shows; empty when the exception has none of its own.
    virtual QString GetErrorMessage() const { return {}; }
};

// Thrown by CDataExchange::Fail after the user has been told; carries no text.
class CUserException : public CException {
public:
    const char *what() const noexcept override { return "user exception"; }
};

class CMemoryException : public CException {
public:
    const char *what() const noexcept override { return "out of memory"; }
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, long osError = -1, const QString &fileName = {});

    const char *what() const noexcept override;
    QString GetErrorMessage() const override;

    static int OsErrorToException(long osError);
    [[noreturn]] static void ThrowOsError(long osError, const QString &fileName = {});
    // From an errno value, as the C run-time reports it.
    [[noreturn]] static void ThrowErrno(int errnoValue, const QString &fileName = {});
    [[noreturn]] static void ThrowCause(int cause, const QString &fileName = {});
    static const char *CauseName(int cause);

    int m_cause;
    long m_lOsError;
    QString m_strFileName;

private:
    std::string m_what;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000, // on write, "\n" becomes CR LF; reads are unchanged
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens or throws CFileException.
    CFile(const QString &fileName, UINT openFlags);
    virtual ~CFile(); // closes without raising
    CFile(const CFile &) = delete;
    CFile &operator=(const CFile &) = delete;

    // False with the cause in `error` (when given) on failure. A file another CFile of this
    // process holds with a deny mode that forbids this access gives sharingViolation, and the
    // file is then left untouched (not truncated).
    virtual bool Open(const QString &fileName, UINT openFlags, CFileException *error = nullptr);
    virtual UINT Read(void *buffer, UINT count);
    virtual void Write(const void *buffer, UINT count);
    virtual long Seek(long offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    long SeekToEnd() { return Seek(0, end); }
    virtual long GetPosition() const;
    virtual long GetLength() const;
    virtual void SetLength(long newLength);
    virtual void Flush();
    // Raises when the last writes cannot be completed.
    virtual void Close();
    // Closes without raising.
    virtual void Abort();

    bool IsOpen() const { return m_fd >= 0; }
    const QString &GetFilePath() const { return m_path; }
    QString GetFileName() const;

    static void Remove(const QString &fileName);
    static void Rename(const QString &oldName, const QString &newName);

private:
    void WriteRaw(const char *data, std::size_t count) const;
    std::size_t ReadRaw(char *data, std::size_t count) const;
    void WriteBuffered(const char *data, std::size_t count);
    // Puts the buffer's pending bytes on disk and hands unread ones back, so that the
    // descriptor's position is the object's.
    void SyncBuffer() const;
    void Release();

    int m_fd = -1;
    UINT m_flags = 0;
    QString m_path;
    bool m_buffered = false;
    mutable std::vector<char> m_buffer;
    mutable std::size_t m_pending = 0;
    mutable std::size_t m_readPos = 0;
    mutable std::size_t m_readEnd = 0;
};
