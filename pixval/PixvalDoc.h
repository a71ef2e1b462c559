#pragma once

#include "core/AxisCalibration.h"
#include "core/DataPoints.h"
#include "core/FrameFit.h"
#include "core/PixelPoint.h"
#include "core/ReferenceFrame.h"
#include "framework/Document.h"
#include "gdi/Palette.h"
#include "images/PackedDib.h"
#include "images/PictureFault.h"

#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The hint passed to the views with each update.
inline constexpr long HINT_NEW_PICTURE = 0;  // forget the reference marks, new scroll range and palette
inline constexpr long HINT_DATA_CHANGED = 1; // repaint only
// The picture went (a failed open): forget the reference marks and the step prompt.
inline constexpr long HINT_PICTURE_REMOVED = 2;
// A picture was opened or pasted: as HINT_NEW_PICTURE, and the calibration starts at its origin.
inline constexpr long HINT_PICTURE_ARRIVED = 3;

// The program's one document: the picture being digitized, the axis calibration and the points.
// Only the points are ever written, as a data file of "%g  %g" lines or, chosen in Save As, as
// comma-separated values.
class CPixvalDoc : public CDocument {
public:
    CPixvalDoc();
    ~CPixvalDoc() override;

    // Appends the clicked point with its graph values and sets the modified flag. Refuses the
    // point beyond 32,767 points or when memory runs out, saying so; false then, and the view
    // draws no mark.
    bool AddDataPoint(PixelPoint p);
    // Removes point i from the lists and sets the modified flag as Edit Data's changes do (clear
    // once no point is left to save); false when there is no point i.
    bool RemoveDataPoint(std::size_t i);
    // The same for a position with its fraction: the values are those of the position, the mark
    // goes on the pixel holding it. A template only so that a braced pair such as {300, 225}
    // still means a whole pixel.
    template <std::same_as<PixelPointF> Position>
    bool AddDataPoint(Position p)
    {
        return AddDataPointAt(p);
    }
    // The pixel positions (and the clicked positions) anew from the graph values, after they
    // were edited.
    void RebuildPixelPoints();

    // The frame every conversion goes through: the calibration itself while no reference point
    // was added, else the chosen fit over all reference points, as far as the points allow it.
    ChosenFrame FrameInUse() const;
    // The calibration's three points, then the added ones.
    std::vector<ReferencePoint> AllReferencePoints() const;
    // Converts every data point again from its clicked position with the frame in use, sets the
    // modified flag and repaints.
    void RecomputePoints();

    void DeleteContents() override;

    // Opening a picture file: the PCX reader for a path holding ".PCX", the bitmap reader for a
    // file starting with "BM", else the other picture formats and PDF pages.
    bool OnOpenDocument(const QString &path) override;
    // Taking a picture block from the clipboard, as an open takes one from a file: after the save
    // question the block becomes the picture, the document counts as changed and its views start
    // a new calibration. False (block untouched) when the user cancelled.
    bool OnPastePicture(PackedDib &block);
    // Checks the picture's block (size, layout), takes its size and makes its palette; a picture
    // that fails the check is released. Gives why it was released (None when it is kept).
    PictureFault PreparePicture();
    // Takes the block in place of the picture after the save question; false (block untouched)
    // when the user cancelled.
    bool ReplacePicture(PackedDib &block);

    // Edit > Axis Settings: the Plot Axes Settings dialog over the calibration.
    void OnAxisSettings();
    void OnUpdateAxisSettings(CCmdUI *pCmdUI);
    // Edit > Copy All Data: every point as a tab-separated line under an "X<tab>Y" header, as
    // text on the clipboard; enabled while there are points.
    void OnEditCopyAllData();
    void OnUpdateEditCopyAllData(CCmdUI *pCmdUI);
    // Edit > Data: the Edit Data dialog over the value lists; always enabled.
    void OnEditData();
    void OnUpdateEditData(CCmdUI *pCmdUI);
    bool OnNewDocument() override;
    bool OnSaveDocument(const QString &path) override;
    // Save As offers the data file (All Files, the default) and comma-separated values.
    bool PromptSaveAsName(QString &name) override;

    // Save writes the path only when it names a data file this document wrote or chose by Save
    // or Save As, never the picture it was opened from.
    bool CanSaveToPathName() const override;
    void SetPathName(const QString &path, bool addToMRU = true) override;
    bool PathIsDataFile() const { return m_pathIsDataFile; }
    // After a picture was opened, Save As proposes a data file beside it, never the picture.
    QString ProposedSaveAsName() const override;

    PackedDib m_picture;
    std::unique_ptr<CPalette> m_picturePalette; // none while empty
    PictureSize m_pictureSize;
    AxisCalibration m_calibration;
    DataPoints m_points;
    // Reference points beyond the calibration's three, and the fit chosen over them. A new
    // calibration drops the points.
    std::vector<ReferencePoint> m_referencePoints;
    FrameKind m_frameChoice = FrameKind::Affine;

    // The two forms a save writes.
    enum class SaveFormat { DataFile, Csv };

private:
    void RegisterCommands();
    bool AddDataPointAt(PixelPointF p);
    // What a save to `path` writes: the form chosen in Save As, else the one the last save to that
    // path wrote, else the data file.
    SaveFormat FormatFor(const QString &path) const;
    std::string FileText(SaveFormat format) const;

    bool m_pathIsDataFile = false;
    QString m_savedPath;                             // the path the last successful save went to
    SaveFormat m_savedFormat = SaveFormat::DataFile; // and what it wrote there
    std::optional<SaveFormat> m_chosenFormat;        // chosen in Save As, for the save that follows
};
