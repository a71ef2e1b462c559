#pragma once

// The Open and Save As dialogs, through the user-facing seam. Save As with
// OFN_OVERWRITEPROMPT asks before replacing an existing file, No being the default answer, and
// shows the dialog again on No. A name typed without an extension gets the chosen filter's own
// one ("*.CSV" gives .CSV), else the default extension.

#include "framework/Afx.h"

#include <QString>

class QWidget;

class CFileDialog {
public:
    CFileDialog(bool openFileDialog, const QString &defaultExt = {}, const QString &fileName = {},
                UINT flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString &filter = {},
                QWidget *parent = nullptr);

    int DoModal(); // IDOK or IDCANCEL

    QString GetPathName() const { return m_path; }
    QString GetFileName() const;
    QString GetFileExt() const;
    QString GetFileTitle() const;

    QString m_title; // empty: "File Open" / "File Save As"
    UINT m_flags;
    // The filter choice shown first, and after OK the one the file was chosen under (from 1).
    int m_filterIndex = 1;

private:
    bool m_open;
    QString m_defaultExt;
    QString m_fileName;
    QString m_filter;
    QWidget *m_parent;
    QString m_path;
};
