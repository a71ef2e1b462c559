#pragma once

// The document base: title, path, modified flag, its views, and the framework's New / Open /
// Save / Save As / Close steps with the save question and the load/save failure reports.

#include "framework/CmdTarget.h"

#include <QString>

#include <exception>
#include <vector>

class CView;
class CDocTemplate;
class CFrameWnd;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const QString &GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString &title);
    const QString &GetPathName() const { return m_strPathName; }
    // Keeps the path as given, sets the title to the upper-cased file name and, when asked,
    // adds the path to the recent-file list.
    virtual void SetPathName(const QString &path, bool addToMRU = true);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    CDocTemplate *GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate *docTemplate) { m_pDocTemplate = docTemplate; }

    void AddView(CView *view);
    void RemoveView(CView *view);
    const std::vector<CView *> &GetViews() const { return m_views; }
    CView *GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // OnUpdate of every view except `sender`.
    void UpdateAllViews(CView *sender, long hint = 0, void *hintObject = nullptr);

    // Overridables of the framework's steps.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString &path);
    virtual bool OnSaveDocument(const QString &path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    // Asks "Save Changes to %1?" (Yes / No / Cancel) when modified; Yes saves. False stops the
    // operation that asked (Cancel, or a save that failed).
    virtual bool SaveModified();
    virtual bool CanCloseFrame(CFrameWnd *frame);

    // Save: to the path when CanSaveToPathName agrees, else as Save As.
    bool DoFileSave();
    // Save As when `path` is empty (the dialog proposes the path or the cut title), else to
    // `path`; with `replace` the document takes the new path. False when cancelled or failed.
    bool DoSave(const QString &path, bool replace = true);
    // Whether Save may write the current path; the default: a path that exists and can be read
    // and written.
    virtual bool CanSaveToPathName() const;

    // The load/save failure report: a message chosen by the file error's cause, else `defaultId`.
    virtual void ReportSaveLoadException(const QString &path, const std::exception *error, bool saving, UINT defaultId);

    // The name Save As proposes: the path, else the title cut at the first of " #%;/\" and to
    // eight characters.
    static QString SaveAsProposal(const QString &path, const QString &title);
    // What this document's Save As proposes; the default is SaveAsProposal of its path and title.
    virtual QString ProposedSaveAsName() const;
    // Save As's dialog over the proposed `name`, which becomes the chosen path; false on Cancel.
    // The default shows the template's file type and All Files; a document with file types of
    // its own shows them instead.
    virtual bool PromptSaveAsName(QString &name);

    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(QString()); }
    void OnFileClose();

protected:
    QString m_strTitle;
    QString m_strPathName;
    CDocTemplate *m_pDocTemplate = nullptr;
    bool m_bModified = false;
    std::vector<CView *> m_views;
};
