#pragma once

// The single-document template: made from the resource id of its string ("Title\nUntitled\n
// Type name\n..."), menu and accelerators, and factories of the document, frame and view. The
// first New or Open creates the three; every later one reuses them.

#include "framework/CmdTarget.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CView;

template <class T>
std::function<T *()> AfxRuntimeClass()
{
    return [] { return new T(); };
}
#define RUNTIME_CLASS(T) AfxRuntimeClass<T>()

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    explicit CDocTemplate(UINT resourceId) : m_nIDResource(resourceId) {}
    bool GetDocString(QString &text, DocStringIndex index) const;
    UINT GetResourceId() const { return m_nIDResource; }

    // An empty path makes a new document; false (nullptr) when the user cancelled or it failed.
    virtual CDocument *OpenDocumentFile(const QString &path, bool makeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument *document);
    virtual bool SaveAllModified() = 0;
    virtual void CloseAllDocuments() = 0;

protected:
    UINT m_nIDResource;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    CSingleDocTemplate(UINT resourceId, std::function<CDocument *()> document, std::function<CFrameWnd *()> frame,
                       std::function<CView *()> view);
    ~CSingleDocTemplate() override;

    CDocument *OpenDocumentFile(const QString &path, bool makeVisible = true) override;
    bool SaveAllModified() override;
    // Closes the document and destroys the frame (the program then ends).
    void CloseAllDocuments() override;

    CDocument *GetDocument() const { return m_document.get(); }
    CFrameWnd *GetFrame() const { return m_frameAlive ? m_frame : nullptr; }

private:
    bool CreateFrameDocView();

    std::function<CDocument *()> m_makeDocument;
    std::function<CFrameWnd *()> m_makeFrame;
    std::function<CView *()> m_makeView;
    std::unique_ptr<CDocument> m_document;
    CFrameWnd *m_frame = nullptr;                // deleted by the template or on close
    QPointer<QObject> m_frameAlive;              // cleared when anyone else deletes the frame
    std::unique_ptr<CDocument> m_closedDocument; // kept until its own handlers have returned
};
