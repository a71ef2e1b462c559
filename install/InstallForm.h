#pragma once
// The fields of the installer's form that the installation steps work on. The form view holds
// them; the steps need no window.
#include <QString>

class InstallForm {
public:
    virtual ~InstallForm() = default;
    // The status line (control 103): the text is stored at once, without waiting for a repaint.
    virtual void SetStatusText(const QString &text) = 0;

    QString m_sourcePath; // the directory the program's files are copied from
    QString m_destPath;   // the directory they are copied into
};
