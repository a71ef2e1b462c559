#pragma once
// Dialog 112, Find Points: a modeless window over the calibrated picture that finds the points of
// one colour (every marker, or a curve at even X steps), shows them over the picture with their
// count while its settings change, and on OK appends them as data points. Owned by the view.

#include "extract/FindPoints.h"
#include "framework/Dialog.h"

#include <cstdint>
#include <vector>

class CPixvalView;

inline constexpr UINT IDC_FIND_PICK = 201;
inline constexpr UINT IDC_FIND_SWATCH = 202;
inline constexpr UINT IDC_FIND_TOLERANCE = 203;
inline constexpr UINT IDC_FIND_MARKERS = 204;
inline constexpr UINT IDC_FIND_CURVE = 205;
inline constexpr UINT IDC_FIND_MIN_SIZE = 206;
inline constexpr UINT IDC_FIND_MAX_SIZE = 207;
inline constexpr UINT IDC_FIND_STEP = 208;
inline constexpr UINT IDC_FIND_WHOLE = 209;
inline constexpr UINT IDC_FIND_COUNT = 210;
inline constexpr UINT IDC_FIND_STEP_UNIT = 211;

class CFindPointsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFindPointsDlg(CPixvalView *view);

    static const DialogTemplate &Template();

    bool OnInitDialog() override;
    // The colour taken from the picture (0x00RRGGBB): the swatch and the points follow it.
    void SetColor(std::uint32_t rgb);
    std::uint32_t Color() const { return m_options.color; }
    // The points the settings give now, in X order, as the preview shows them.
    const std::vector<PixelPointF> &Points() const { return m_points; }

    void OnOK() override;
    void OnCancel() override;

protected:
    void OnControlCommand(UINT id) override;
    void OnControlNotify(UINT id, UINT code) override;
    void PostNcDestroy() override;

private:
    // Reads the fields into the options; a field that holds no fitting number keeps its last
    // value and is given back (the first of them), 0 when all fit.
    UINT ReadFields();
    void Refresh();
    void ShowSwatch();

    CPixvalView *m_pView;
    FindPointsOptions m_options;
    FindPointsStatus m_status = FindPointsStatus::Ok;
    std::vector<PixelPointF> m_points;
};
