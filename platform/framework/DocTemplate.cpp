/*
 * Takes the one document, frame and view of a program from creation to close. OpenDocumentFile
 * makes the three through the factories when none exist, and otherwise refills the same document
 * once SaveModified agrees. The document is owned outright, the frame through a raw pointer paired
 * with a QPointer, so GetFrame gives null after anyone else deletes it. CloseAllDocuments detaches
 * both but destroys neither at once, because it may run inside their own handlers.
 */
#include "framework/DocTemplate.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "framework/View.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

#include <QCoreApplication>
#include <QTimer>

// Picks one line of the resource string by index: for "Title\nUntitled\n...", docName is 1 and
// gives "Untitled". An empty field gives false.
bool CDocTemplate::GetDocString(QString &text, DocStringIndex index) const
{
    const QString full = AfxLoadString(m_nIDResource);
    text = AfxExtractSubString(full, int(index));
    return !text.isEmpty();
}

void CDocTemplate::SetDefaultTitle(CDocument *document)
{
    QString title;
    if (!GetDocString(title, docName))
        title = AfxLoadString(AFX_IDS_UNTITLED);
    document->SetTitle(title);
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, std::function<CDocument *()> document,
                                       std::function<CFrameWnd *()> frame, std::function<CView *()> view)
    : CDocTemplate(resourceId), m_makeDocument(std::move(document)), m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // Deleted in the destructor's body, so the frame goes while m_document is still alive; members
    // are destroyed only afterwards.
    if (CFrameWnd *frame = GetFrame()) {
        m_frame = nullptr;
        delete frame;
    }
}

bool CSingleDocTemplate::CreateFrameDocView()
{
    m_document.reset(m_makeDocument ? m_makeDocument() : nullptr);
    if (!m_document)
        return false;
    m_document->SetDocTemplate(this);
    CFrameWnd *frame = m_makeFrame ? m_makeFrame() : nullptr;
    CView *view = m_makeView ? m_makeView() : nullptr;
    if (!frame || !view) {
        delete frame;
        delete view;
        m_document.reset();
        return false;
    }
    // The template decides when the frame dies; Qt must not delete it on close.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // From here the view goes with the frame, so the failure path below deletes only the frame.
    frame->SetView(view);
    m_document->AddView(view);
    if (!frame->LoadFrame(m_nIDResource)) {
        delete frame;
        m_document.reset();
        return false;
    }
    frame->SetActiveView(view);
    m_frame = frame;
    m_frameAlive = frame;
    if (CWinApp *app = AfxGetApp(); app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    return true;
}

CDocument *CSingleDocTemplate::OpenDocumentFile(const QString &path, bool makeVisible)
{
    bool created = false;
    bool wasModified = false;
    if (m_document && !GetFrame())
        m_document.reset(); // its window was destroyed elsewhere: start over
    if (m_document) {
        if (!m_document->SaveModified())
            return nullptr;
        // Still true when the user answered No: SaveModified then agrees without clearing the
        // flag.
        wasModified = m_document->IsModified();
    } else {
        if (!CreateFrameDocView()) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        created = true;
    }
    CDocument *document = m_document.get();
    if (path.isEmpty()) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            // Only a document made by this call is closed again; a reused one keeps its window.
            if (created)
                CloseAllDocuments();
            return nullptr;
        }
    } else {
        bool opened;
        // Not dirty for the open: a failed open that leaves it clean touched nothing.
        document->SetModifiedFlag(false);
        {
            CWaitCursor wait;
            opened = document->OnOpenDocument(path);
        }
        if (!opened) {
            if (created) {
                CloseAllDocuments();
            } else if (!document->IsModified()) {
                // The document is as it was.
                document->SetModifiedFlag(wasModified);
            } else {
                // Partly replaced: start over with an empty one.
                SetDefaultTitle(document);
                document->OnNewDocument();
                GetFrame()->InitialUpdateFrame(document, makeVisible);
            }
            return nullptr;
        }
        document->SetPathName(path);
    }
    if (CFrameWnd *frame = GetFrame())
        frame->InitialUpdateFrame(document, makeVisible);
    return document;
}

bool CSingleDocTemplate::SaveAllModified() { return !m_document || m_document->SaveModified(); }

void CSingleDocTemplate::CloseAllDocuments()
{
    // Fetched before the members are cleared, since GetFrame gives null afterwards.
    CFrameWnd *frame = GetFrame();
    m_frame = nullptr;
    m_frameAlive = nullptr;
    if (CWinApp *app = AfxGetApp(); app && app->m_pMainWnd == frame)
        app->m_pMainWnd = nullptr;
    std::unique_ptr<CDocument> document = std::move(m_document);
    if (frame) {
        frame->hide();
        // Deferred to the event loop, as a handler of the frame may still be on the stack.
        frame->deleteLater();
        // The kept document outlives the frame, and its destructor visits the views still listed,
        // so this one must leave the list now.
        if (CView *view = frame->GetActiveView())
            if (document)
                document->RemoveView(view);
    }
    // The close may come from one of the document's own handlers: it is deleted with the template, or
    // at the next close, never under its own feet and never left behind at exit.
    if (document)
        m_closedDocument = std::move(document);
    if (frame && QCoreApplication::instance())
        QCoreApplication::quit();
}
