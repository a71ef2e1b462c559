/*
 * Declares the widget and the base through which the function table holds it. Property calls and
 * Qt events change the private state, with keys and scroll steps passing through Route on the way.
 * The Sync methods merely mark the view as stale, and one queued FlushView brings Qt's selection
 * up to date.
 */
#pragma once

// The grid control: a QTableWidget whose current cell, selection and scrolling are its own
// state, reached through named properties; routed messages go to the host first.

#include "vbx/VbxAbi.h"

#include <QByteArray>
#include <QTableWidget>

#include <cstdint>

// Gives the handle a base that GridWidget converts to and from; no operation of the control is
// called through it.
struct VbxControl {
    virtual ~VbxControl() = default;
};

class GridWidget : public QTableWidget, public VbxControl {
    Q_OBJECT
public:
    GridWidget(QWidget *parent, const VbxHostCallbacks &host);

    int GetNum(const QByteArray &name, std::int32_t index, std::int32_t *value);
    int SetNum(const QByteArray &name, std::int32_t index, std::int32_t value);
    int GetStr(const QByteArray &name, const char **value);
    int SetStr(const QByteArray &name, const char *value);
    long DefaultProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Inclusive at both ends, with start <= end when it comes from Selection().
    struct Block {
        int startRow, endRow, startCol, endCol;
    };

    long Route(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    long OwnKeyDown(unsigned key);
    long OwnScroll(bool vertical, unsigned code, int position);
    void OnScrollAction(bool vertical, int action);

    int LogPixels(bool vertical) const;
    int PixelsToTwips(int pixels, bool vertical) const;
    int TwipsToPixels(int twips, bool vertical) const;

    // The first row (column) to show so that `last` is wholly visible.
    int FirstToShow(bool vertical, int last) const;
    int VisibleCount(bool vertical) const; // wholly visible from the top row (column), >= 1
    int TopIndex(bool vertical) const;
    void SetTopIndex(bool vertical, int index);
    void EnsureVisible(int row, int col);
    void MoveTo(int row, int col, bool extend);
    Block Selection() const;
    void SetBlock(int startRow, int endRow, int startCol, int endCol);
    void SyncCurrent();
    void SyncSelection();
    void FlushView();
    void UpdateScrollBars();
    void Relayout();
    int Count(bool vertical) const { return vertical ? rowCount() : columnCount(); }
    int SectionPixels(bool vertical, int index) const;

    VbxHostCallbacks m_host;
    // Stays below the row count, as m_col does below the column count; SetNum pulls both in when
    // the table shrinks.
    int m_row = 0;
    int m_col = 0;
    // As written; Selection() gives them ordered.
    int m_selStartRow = 0, m_selEndRow = 0, m_selStartCol = 0, m_selEndCol = 0;
    // Bit 1 allows the horizontal bar, bit 2 the vertical one.
    int m_scrollBars = 3;
    bool m_dragging = false;
    bool m_inScrollAction = false;
    bool m_viewStale = false;
    bool m_flushPosted = false;
    // Not reset once set, even if the cells are emptied or removed later.
    bool m_anyCellMade = false;
    // Modifiers of the last mapped key press or release, for OwnKeyDown.
    Qt::KeyboardModifiers m_modifiers;
    // Backs the pointer that GetStr hands out.
    QByteArray m_text;
};
