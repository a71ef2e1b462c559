#pragma once

// A frame's status bar: the message pane, then the key indicators and the program's own panes.

#include "framework/Afx.h"

#include <QString>

#include <functional>
#include <vector>

class CFrameWnd;
class QLabel;
class QStatusBar;

class CStatusBar {
public:
    using KeyStateProvider = std::function<bool(UINT indicatorId)>;

    CStatusBar() = default;
    bool Create(CFrameWnd *parent, UINT id = AFX_IDW_STATUS_BAR);
    // Pane 0 is the message pane (ID_SEPARATOR); a key indicator (ID_INDICATOR_EXT to
    // ID_INDICATOR_REC) shows its string while the provider reports it on; any other pane shows
    // what its owner sets, at least as wide as its string.
    bool SetIndicators(const UINT *ids, int count);
    void SetPaneText(int index, const QString &text);
    QString GetPaneText(int index) const;
    // The pane of an indicator id, -1 when there is none.
    int CommandToIndex(UINT id) const;
    int GetCount() const { return int(m_ids.size()); }
    // Default: every indicator off.
    static void SetKeyStateProvider(KeyStateProvider provider);
    void UpdateIndicators();

    QStatusBar *GetBar() const { return m_bar; }
    bool IsVisible() const;
    UINT GetDlgCtrlID() const { return m_id; }

private:
    QStatusBar *m_bar = nullptr;
    UINT m_id = AFX_IDW_STATUS_BAR;
    std::vector<UINT> m_ids;
    std::vector<QLabel *> m_panes;
};
