#pragma once

// A frame's toolbar: one button for each command id of its table, each the frame's action for
// that command, so that a button and its menu item share their state.

#include "framework/Afx.h"

#include <QIcon>
#include <QImage>
#include <QToolBar>

#include <vector>

class CFrameWnd;

// A child of its frame: keep it as a member of the derived frame (as the programs do) or make it
// on the heap with the frame as parent, so that the frame never deletes a bar it does not own.
class CToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CToolBar(QWidget *parent = nullptr) : QToolBar(parent) {}

    bool Create(CFrameWnd *parent, UINT id = AFX_IDW_TOOLBAR);
    // The button images: 16 x 15 each, left to right in the order of the non-separator buttons;
    // a high-resolution bitmap of the same id, twice as wide and high, gives them at 32 x 30 for
    // displays of a device-pixel ratio of 1.5 or more.
    bool LoadBitmap(UINT bitmapId);
    bool SetButtons(const UINT *ids, int count);
    UINT GetItemID(int index) const;
    int GetCount() const { return int(m_ids.size()); }
    // The button of slot `index` (nullptr for a separator).
    QWidget *GetButton(int index) const;
    UINT GetDlgCtrlID() const { return m_id; }

private:
    QIcon ButtonIcon(int image) const;

    CFrameWnd *m_frame = nullptr;
    UINT m_id = AFX_IDW_TOOLBAR;
    QImage m_images;
    QImage m_largeImages; // null when there are none
    std::vector<UINT> m_ids;
};
