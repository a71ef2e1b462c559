/*
 * Builds a Qt status bar for a frame and keeps two parallel lists, pane ids and their labels, that
 * share one index. Create must come before SetIndicators, which replaces both lists and then calls
 * UpdateIndicators. That step asks a single key-state provider, shared by all status bars, which
 * indicators are on; it runs only when called, so a changed key shows after the next call.
 */
#include "framework/StatusBar.h"

#include "framework/FrameWnd.h"
#include "framework/StringTable.h"

#include <QLabel>
#include <QStatusBar>

namespace {

CStatusBar::KeyStateProvider &Provider()
{
    static CStatusBar::KeyStateProvider provider;
    return provider;
}

} // namespace

bool CStatusBar::Create(CFrameWnd *parent, UINT id)
{
    if (!parent)
        return false;
    m_id = id;
    m_bar = new QStatusBar(parent);
    m_bar->setObjectName(QString::number(id));
    m_bar->setSizeGripEnabled(true);
    parent->setStatusBar(m_bar);
    // The call takes both bars, so the frame's present toolbar is passed along with this one.
    parent->SetControlBars(parent->GetToolBar(), this);
    return true;
}

bool CStatusBar::SetIndicators(const UINT *ids, int count)
{
    if (!m_bar || (count > 0 && !ids))
        return false;
    // Deleting a label also takes it out of the bar, so a repeated call starts without old panes.
    for (QLabel *pane : m_panes)
        delete pane;
    m_panes.clear();
    m_ids.assign(ids, ids + count);
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        auto *pane = new QLabel(m_bar);
        pane->setObjectName(QString::number(m_ids[i]));
        if (m_ids[i] == ID_SEPARATOR) {
            pane->setText(AfxLoadString(AFX_IDS_IDLEMESSAGE));
            m_bar->addWidget(pane, 1);
        } else {
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            pane->setAlignment(Qt::AlignCenter);
            // The width is reserved for the full string because UpdateIndicators empties the label
            // while the key is off; without it the pane would shrink and its neighbours would
            // move.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(AfxLoadString(m_ids[i])) + 8);
            if (m_ids[i] < ID_INDICATOR_EXT || m_ids[i] > ID_INDICATOR_REC)
                pane->setContentsMargins(4, 0, 4, 0);
            m_bar->addPermanentWidget(pane);
        }
        m_panes.push_back(pane);
    }
    UpdateIndicators();
    return true;
}

void CStatusBar::SetPaneText(int index, const QString &text)
{
    if (index >= 0 && index < int(m_panes.size()))
        m_panes[std::size_t(index)]->setText(text);
}

QString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < int(m_panes.size()) ? m_panes[std::size_t(index)]->text() : QString();
}

void CStatusBar::SetKeyStateProvider(KeyStateProvider provider) { Provider() = std::move(provider); }

int CStatusBar::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id)
            return int(i);
    return -1;
}

void CStatusBar::UpdateIndicators()
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        // Other panes keep what SetPaneText gave them; an indicator's text is overwritten here.
        if (m_ids[i] < ID_INDICATOR_EXT || m_ids[i] > ID_INDICATOR_REC)
            continue;
        const bool on = Provider() && Provider()(m_ids[i]);
        const QString text = on ? AfxLoadString(m_ids[i]) : QString();
        if (m_panes[i]->text() != text)
            m_panes[i]->setText(text);
    }
}

bool CStatusBar::IsVisible() const { return m_bar && !m_bar->isHidden(); }
