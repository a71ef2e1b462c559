// The view's life and its document's updates, and Copy Bitmap and Paste Bitmap.
#include "PixvalView.h"

#include "MagnifierWnd.h"
#include "PictureMemoryQuestion.h"
#include "PixvalDoc.h"
#include "PromptDlg.h"
#include "ReferencePointsDlg.h"
#include "Resources.h"

#include "clipboard/Clipboard.h"
#include "framework/UserPrompts.h"
#include "images/ClipboardExchange.h"
#include "images/PackedDib.h"
#include "images/PictureCheck.h"
#include "images/PictureMemory.h"
#include "log/IoLog.h"

#include <QPalette>
#include <QScrollBar>

CPixvalView::CPixvalView()
{
    setCursor(Qt::CrossCursor);
    // The menu background colour, as the view's window class asks for.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    // Each exposed pixel is painted once: the picture where it lies, the background around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The content stays where it is when the view is resized: a resize paints only what it
    // uncovers. (Qt on X11 still repaints a whole window whose own size changes: its backing
    // store keeps no pixels across that.)
    setAttribute(Qt::WA_StaticContents);
    RegisterCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    RegisterUpdate(ID_EDIT_COPY, [this](CCmdUI *ui) { OnUpdateEditCopy(ui); });
    RegisterCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    RegisterUpdate(ID_EDIT_PASTE, [this](CCmdUI *ui) { OnUpdateEditPaste(ui); });
    RegisterViewCommands();
    RegisterPointCommands();
    RegisterReferencePointCommands();
    RegisterFindPointsCommands();
    // The readout follows the pointer; the keys scroll the view that has the focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_scrolledUnderPointer.setSingleShot(true);
    m_scrolledUnderPointer.setInterval(kScrollSettles);
    connect(&m_scrolledUnderPointer, &QTimer::timeout, this, [this] { PictureMovedUnderPointer(); });
    for (QScrollBar *bar : {HorizontalBar(), VerticalBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this](int) {
            if (m_pointerInView)
                m_scrolledUnderPointer.start();
        });
}

CPixvalView::~CPixvalView()
{
    CloseFindPoints();
    delete m_pPrompt.data();
    delete m_referencePointsWnd.data();
    delete m_magnifier;
}

CPixvalDoc *CPixvalView::GetDocument() const { return dynamic_cast<CPixvalDoc *>(CView::GetDocument()); }

void CPixvalView::OnUpdate(CView *sender, long hint, void *hintObject)
{
    (void)sender;
    (void)hintObject;
    update();
    if (hint == HINT_DATA_CHANGED) {
        if (m_referencePointsWnd)
            m_referencePointsWnd->Refresh();
        return;
    }
    if (hint == HINT_PICTURE_REMOVED)
        DestroyPrompt();
    CloseFindPoints();
    // A new calibration starts: the window over the old one's points goes.
    DisarmReferencePoint();
    if (m_referencePointsWnd)
        m_referencePointsWnd->DestroyWindow();
    m_step = CalibrationStep();
    m_zoomStep = ActualSizeStep();
    UpdateZoomPane();
    m_reduced.Clear();
    m_devicePixels.Clear();
    PointerLeft();
    if (CPixvalDoc *doc = GetDocument())
        SetScrollSizes(MM_TEXT, QSize(doc->m_pictureSize.cx, doc->m_pictureSize.cy));
    RealizePicturePalette();
    if (hint == HINT_PICTURE_ARRIVED)
        ShowStepPrompt(IDS_PROMPT_ORIGIN);
}

void CPixvalView::OnEditCopy()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || !OpenClipboard(this))
        return;
    BeginWaitCursor();
    // Formats left by an earlier copy are removed, so they cannot be offered beside the new
    // picture.
    EmptyClipboard();
    // The clipboard keeps its own copy; the document's picture is untouched.
    SetClipboardPackedDib(doc->m_picture);
    CloseClipboard();
    EndWaitCursor();
}

void CPixvalView::OnUpdateEditCopy(CCmdUI *pCmdUI)
{
    const CPixvalDoc *doc = GetDocument();
    pCmdUI->Enable(doc && !doc->m_picture.IsEmpty());
}

void CPixvalView::OnEditPaste()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || !OpenClipboard(this))
        return;
    BeginWaitCursor();
    const bool offered = IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP);
    bool declined = false;
    const auto approve = [this, &declined](std::uint64_t bytes) {
        const PictureMemory::Verdict verdict = PictureMemory::Judge(bytes);
        if (verdict == PictureMemory::Verdict::Fits)
            return true;
        EndWaitCursor();
        if (verdict == PictureMemory::Verdict::TooLarge) {
            LogIoFailure("paste", QStringLiteral("clipboard"), PictureFaultText(PictureFault::TooLarge));
            AfxPromptMessageBox(nullptr, QStringLiteral("DIB is too large"), QString(), MB_OK | MB_ICONINFORMATION);
        }
        declined = verdict == PictureMemory::Verdict::TooLarge || !ConfirmPictureMemory(bytes);
        BeginWaitCursor();
        return !declined;
    };
    PackedDib block =
        IsClipboardFormatAvailable(CF_DIB) ? GetClipboardPackedDib() : ClipboardBitmapToPackedDib(approve);
    CloseClipboard();
    if (declined) {
        EndWaitCursor();
        return;
    }
    // A block the painter could not show, or an offered picture that gave no block at all, is no
    // picture: the document stays as it is, and the user learns why nothing came. A picture that
    // is only too large goes on and is refused with its message.
    const bool malformed = block.IsEmpty() ? offered : CheckPicture(block) == PictureCheckResult::Malformed;
    if (!malformed && !block.IsEmpty())
        doc->OnPastePicture(block);
    if (malformed)
        LogIoFailure("paste", QStringLiteral("clipboard"),
                     block.IsEmpty() ? "no picture came" : PictureFaultText(FindPictureFault(block)));
    EndWaitCursor();
    if (malformed)
        AfxPromptMessageBox(nullptr, QStringLiteral("Couldn't load DIB"), QString(), MB_OK | MB_ICONINFORMATION);
}

void CPixvalView::OnUpdateEditPaste(CCmdUI *pCmdUI)
{
    // These are the two formats OnEditPaste can take; either one is enough.
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
}
