#pragma once
// The digitizing view: the picture at its natural size under scroll bars, the red marks of the
// reference points and the blue crosses of the digitized points. Its right mouse button drives
// the calibration (origin, X-axis limit, Y-axis limit, each followed by its value dialog) and then
// adds data points. It also carries Copy Bitmap and Paste Bitmap.

#include "PromptDlg.h"

#include "core/CalibrationStep.h"
#include "core/PixelPoint.h"
#include "framework/ScrollView.h"

#include <QPointF>
#include <QPointer>
#include <QRect>

class CDC;
class CPixvalDoc;

inline constexpr COLORREF kReferenceMarkColor = RGB(255, 0, 0);
inline constexpr COLORREF kDataMarkColor = RGB(0, 0, 255);

class CPixvalView : public CScrollView {
    Q_OBJECT
public:
    CPixvalView();
    ~CPixvalView() override;

    CPixvalDoc *GetDocument() const;

    void OnDraw(CDC *pDC) override;
    void OnUpdate(CView *sender, long hint, void *hintObject) override;

    // The calibration workflow.
    // The position is in the view's pixels, fractional on screens with more than one device pixel
    // per pixel.
    void OnRButtonDown(UINT flags, QPointF point);
    // The picture pixel under a position in the view.
    PixelPoint PictureAt(QPointF point) const;
    void ShowStepPrompt(UINT stringId);
    void CancelCalibration();
    bool AskOriginValues();
    bool AskXLimitValue();
    bool AskYLimitValue();

    void RealizePicturePalette();

    static void DrawReferenceMarker(CDC *pDC, PixelPoint p);
    static void DrawDataMarker(CDC *pDC, PixelPoint p);
    // The pixels a mark at p can touch, in picture coordinates.
    static QRect ReferenceMarkBounds(PixelPoint p);
    static QRect DataMarkBounds(PixelPoint p);

    // Copy Bitmap and Paste Bitmap.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI *pCmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI *pCmdUI);

    // The step prompt on screen, none while no step is awaited.
    CPromptDlg *Prompt() const { return m_pPrompt; }

    // Which reference points of the current calibration have been clicked.
    CalibrationStep Step() const { return m_step; }
    // A fixture that starts from a view already calibrated.
    void SetStep(CalibrationStep step) { m_step = step; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // A quick second click must not add a second point.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Where the pointer was, in the view's pixels, with the fraction a scale factor gives.
    QPointF EventPosition(const QMouseEvent *event) const;
    void DestroyPrompt();
    // A reference click: the point stored, its mark shown, the prompt gone.
    void TakeReferencePoint(PixelPoint &stored, PixelPoint p);
    // Marks drawn by the workflow appear at once: their area is painted again from the data.
    void InvalidateMark(const QRect &pictureArea);

    QPointer<CPromptDlg> m_pPrompt;
    CalibrationStep m_step;
};
