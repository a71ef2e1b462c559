#pragma once
// Dialog 110, "Reference Points": a modeless window over the document's reference points (the
// calibration's three, then the added ones) with each point's residual in the frame in use, the
// choice of fit, and the commands that add, delete and edit points and convert the data again.

#include "core/FrameFit.h"
#include "core/ReferenceFrame.h"
#include "framework/Dialog.h"

#include <QString>

#include <vector>

class CPixvalView;
class QTableWidget;

inline constexpr UINT IDD_REFERENCE_POINTS = 110;
inline constexpr UINT IDC_REFPOINTS_LIST = 1101;
inline constexpr UINT IDC_REFPOINTS_FRAME = 1102;
inline constexpr UINT IDC_REFPOINTS_RESIDUALS = 1103;
inline constexpr UINT IDC_REFPOINTS_WARNING = 1104;
inline constexpr UINT IDC_REFPOINTS_REASON = 1105;
inline constexpr UINT IDC_REFPOINTS_AFFINE = 1106;
inline constexpr UINT IDC_REFPOINTS_PERSPECTIVE = 1107;
inline constexpr UINT IDC_REFPOINTS_ADD = 1108;
inline constexpr UINT IDC_REFPOINTS_DELETE = 1109;
inline constexpr UINT IDC_REFPOINTS_RECOMPUTE = 1110;

// The line under the list when the largest residual is over kResidualWarning pixels.
inline constexpr double kResidualWarning = 1.5;

class CReferencePointsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CReferencePointsDlg(CPixvalView *view);

    static const DialogTemplate &Template();

    bool OnInitDialog() override;
    // Shows the document's points and frame as they are now.
    void Refresh();
    QTableWidget *List() const;
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Edits the values of the added point in row `row` (rows 0 to 2 are the calibration's).
    void EditRow(int row);

protected:
    void OnControlCommand(UINT id) override;
    // Escape disarms an armed Add first; only then does it close the window.
    void keyPressEvent(QKeyEvent *event) override;
    // Close: the window goes, and an armed Add with it.
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    void FillList(const std::vector<ReferencePoint> &points, const ReferenceFrame &frame);
    // The frame in use, the residuals, the warning and why a chosen fit is not in use.
    void ShowSummary(const std::vector<ReferencePoint> &points, const ChosenFrame &chosen);
    // The radio buttons of the choice of fit.
    void ShowChoice(const std::vector<ReferencePoint> &points);
    void DeleteSelected();
    // Delete only for a selected added point.
    void EnableDelete();
    void Choose(UINT radio);
    // The points or the choice changed: the window and the views show it.
    void Changed();

    CPixvalView *m_view;
};

// A residual in pixels as the window shows it, rounded to hundredths: "4.12", "0.5".
QString ResidualText(double pixels);
