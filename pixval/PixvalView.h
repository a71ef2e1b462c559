#pragma once
// The digitizing view: the picture under scroll bars at one of the zoom steps (actual size for
// every new picture), the red marks of the reference points and the blue crosses of the
// digitized points, optionally the axis grid under them. Its right mouse button drives the
// calibration (origin, X-axis limit, Y-axis limit, each followed by its value dialog) and then
// adds data points. It also carries Copy Bitmap and Paste Bitmap, the zoom commands, the
// magnifier and the pointer readout of the status bar, and scrolls with the keyboard.

#include "PromptDlg.h"

#include "core/CalibrationStep.h"
#include "core/PixelPoint.h"
#include "core/Zoom.h"
#include "framework/ScrollView.h"
#include "gdi/DevicePixelCache.h"
#include "gdi/ReducedDibCache.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <optional>
#include <vector>

class CDC;
class CFindPointsDlg;
class CMagnifierWnd;
class CPixvalDoc;
class CReferencePointsDlg;

inline constexpr COLORREF kReferenceMarkColor = RGB(255, 0, 0);
inline constexpr COLORREF kDataMarkColor = RGB(0, 0, 255);
inline constexpr COLORREF kAxisGridColor = RGB(150, 200, 255);

class CPixvalView : public CScrollView {
    Q_OBJECT
public:
    CPixvalView();
    ~CPixvalView() override;

    CPixvalDoc *GetDocument() const;

    void OnDraw(CDC *pDC) override;
    void OnUpdate(CView *sender, long hint, void *hintObject) override;

    // The calibration workflow. The position is in the view's pixels, fractional on screens with
    // more than one device pixel per pixel.
    void OnRButtonDown(UINT flags, QPointF point);
    void ShowStepPrompt(UINT stringId);
    void CancelCalibration();
    bool AskOriginValues();
    bool AskXLimitValue();
    bool AskYLimitValue();

    void RealizePicturePalette();

    // Marks around a centre given in the view's content pixels (at actual size, the picture
    // pixel itself), and the pixels each can touch.
    static void DrawReferenceMarker(CDC *pDC, QPoint centre);
    static void DrawDataMarker(CDC *pDC, QPoint centre);
    static QRect ReferenceMarkBounds(QPoint centre);
    static QRect DataMarkBounds(QPoint centre);

    // Remove Last Point and Delete Point (the data point whose mark is nearest the pointer,
    // within a few screen pixels).
    void OnRemoveLastPoint();
    void OnDeletePoint();
    // The point Delete Point would remove: none while the pointer is off the view or far from
    // every mark.
    std::optional<std::size_t> PointUnderPointer() const;

    // Copy Bitmap and Paste Bitmap.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI *pCmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI *pCmdUI);

    // The picture pixel under a position in the view, at the current zoom and scroll position.
    PixelPoint PictureAt(QPointF point) const;
    // The same with the fraction a zoomed click keeps (see WidgetToPicturePosition).
    PixelPointF PicturePositionAt(QPointF point) const;
    // Where the mark of picture pixel p is centred, in content pixels.
    QPoint MarkCentreOf(PixelPoint p) const;

    // Zoom: a step of the zoom table; the picture point under `anchor` (a position in the view)
    // stays where it is.
    int ZoomStep() const { return m_zoomStep; }
    Zoom GetZoom() const { return ZoomAt(m_zoomStep); }
    void ZoomTo(int step, QPointF anchor);

    bool AxisGridShown() const { return m_axisGrid; }
    bool MagnifierOn() const { return m_magnifierOn; }
    // Snap to Marker: data clicks on a marker take its centre. Remembered in the profile.
    bool SnapToMarkerOn() const { return m_snapToMarker; }
    CMagnifierWnd *Magnifier() const { return m_magnifier; }
    // The pointer pane's text: "x, y" over the picture, with the graph values once calibrated.
    QString Readout() const { return m_readout; }

    // Edit > Reference Points: the modeless Reference Points window, once calibrated.
    void OnEditReferencePoints();
    void OnUpdateEditReferencePoints(CCmdUI *pCmdUI);
    CReferencePointsDlg *ReferencePointsWindow() const;
    // The window's Add: the next right click on the picture is a new reference point, until
    // Escape. The status bar says so meanwhile.
    void ArmReferencePoint();
    void DisarmReferencePoint();
    bool ReferencePointArmed() const { return m_referenceArmed; }

    // The step prompt on screen, none while no step is awaited.
    CPromptDlg *Prompt() const { return m_pPrompt; }

    // Edit > Find Points: its dialog (none while closed), the next right click taking the
    // dialog's colour instead of adding a point, the preview of the points it would add, and
    // adding them each as a click adds one. False (none added) when they would pass the point
    // limit, saying so.
    void OnEditFindPoints();
    CFindPointsDlg *FindPointsDialog() const;
    void ArmColorPick();
    bool ColorPickArmed() const { return m_colorPickArmed; }
    void SetFindPreview(const std::vector<PixelPointF> &points);
    const std::vector<PixelPointF> &FindPreview() const { return m_findPreview; }
    bool AppendFoundPoints(const std::vector<PixelPointF> &points);
    void FindPointsClosed();

    // Which reference points of the current calibration have been clicked.
    CalibrationStep Step() const { return m_step; }
    // A fixture that starts from a view already calibrated.
    void SetStep(CalibrationStep step) { m_step = step; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // A quick second click must not add a second point.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RegisterViewCommands();
    void RegisterPointCommands();
    // The point's entries go from the document, and its mark from the screen.
    void RemovePoint(std::size_t i);
    void RegisterReferencePointCommands();
    // An armed click: the Reference Point dialog over the values the frame gives there, and on
    // OK the point added.
    void TakeAddedReferencePoint(PixelPointF at);
    void DrawAddedReferencePoints(CDC *pDC) const;
    void SetStatusMessage(UINT stringId);
    void RegisterFindPointsCommands();
    void CloseFindPoints();
    void TakePickedColor(PixelPointF at);
    void DrawFindPreview(CDC *pDC) const;
    // Where the pointer was, in the view's pixels, with the fraction a scale factor gives.
    static QPointF EventPosition(const QMouseEvent *event);
    void DestroyPrompt();
    // After a cancel that kept the picture, the prompt of the step awaited is shown again.
    void ResumeCalibration();
    // A value dialog was cancelled: the point it was for is taken back, then the calibration is
    // cancelled.
    void RetakeAfterCancel(PixelPoint taken);
    // A reference click: the point stored, its mark shown, the prompt gone.
    void TakeReferencePoint(PixelPoint &stored, PixelPointF &clicked, PixelPointF at);
    // Marks drawn by the workflow appear at once: their area is painted again from the data.
    void InvalidateMark(const QRect &contentArea);
    bool Calibrated() const;
    bool HasPicture() const;
    // The screen pixels the picture covers at the current zoom, in content pixels; empty
    // without a picture.
    QRect PictureArea() const;
    // The view paints opaquely: what the picture does not cover of the exposed area gets the
    // background.
    void FillOutsidePicture(CDC *pDC) const;
    void DrawAxisGrid(CDC *pDC) const;
    QPointF ViewCentre() const;
    void FitWindow();
    // The readout and the magnifier follow the pointer; nothing while it is off the picture.
    void PointerMoved(QPointF at, QPoint global);
    void PointerLeft();
    // A scroll or zoom moves the picture under a pointer that stays put.
    void PictureMovedUnderPointer();
    void SetReadout(const QString &text);
    // The zoom's pane: the zoom of the picture shown, empty without one.
    void UpdateZoomPane();
    void ToggleMagnifier();
    void ToggleSnapToMarker();
    // Where a data click at the position records its point: the centre of the marker it lands
    // on while Snap to Marker is on, else the position itself.
    PixelPointF DataPointAt(PixelPointF at) const;

    QPointer<CPromptDlg> m_pPrompt;
    QPointer<CReferencePointsDlg> m_referencePointsWnd;
    bool m_referenceArmed = false;
    CalibrationStep m_step;
    int m_zoomStep = ActualSizeStep();
    int m_wheelZoom = 0; // Ctrl+wheel turned since the last zoom step, in eighths of a degree
    gdi::ReducedDibCache m_reduced;
    gdi::DevicePixelCache m_devicePixels; // the picture as last painted at 1 and above
    bool m_axisGrid = false;
    bool m_magnifierOn = false;
    bool m_snapToMarker = false;
    CMagnifierWnd *m_magnifier = nullptr; // a window of its own, owned by the view
    QString m_readout;
    // Where the pointer was last seen over the view, until it leaves.
    bool m_pointerInView = false;
    QPointF m_pointerAt;
    QPoint m_pointerGlobal;
    // Scrolling catches the readout up once it pauses, kScrollSettles milliseconds after its last
    // step: every step would cost a status bar update.
    static constexpr int kScrollSettles = 60;
    QTimer m_scrolledUnderPointer;
    CFindPointsDlg *m_findPoints = nullptr; // modeless, owned by the view
    bool m_colorPickArmed = false;
    std::vector<PixelPointF> m_findPreview;
};
