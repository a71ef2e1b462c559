/*
 * Fills a Qt toolbar with the frame's own actions and cuts their icons from one bitmap strip.
 * Create must run first, since SetButtons gets its actions from the frame. LoadBitmap belongs
 * before SetButtons, which reads the images while adding buttons; a bitmap loaded later has no
 * effect until SetButtons runs again.
 */
#include "framework/ToolBar.h"

#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/TwoResolutionIcon.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

bool CToolBar::Create(CFrameWnd *parent, UINT id)
{
    if (!parent)
        return false;
    m_frame = parent;
    m_id = id;
    setObjectName(QString::number(id));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 15));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    parent->addToolBar(Qt::TopToolBarArea, this);
    parent->SetControlBars(this, parent->GetStatusBar());
    return true;
}

bool CToolBar::LoadBitmap(UINT bitmapId)
{
    const QImage *bitmap = AfxResources::Bitmap(bitmapId);
    if (!bitmap || bitmap->isNull())
        return false;
    m_images = *bitmap;
    const QImage *large = AfxResources::HighResolutionBitmap(bitmapId);
    // Must be exactly double, such as 160 x 30 for 80 x 15, because ButtonIcon cuts it at doubled
    // offsets.
    m_largeImages = large && large->size() == 2 * bitmap->size() ? *large : QImage();
    return true;
}

bool CToolBar::SetButtons(const UINT *ids, int count)
{
    if (!m_frame || (count > 0 && !ids))
        return false;
    clear();
    m_ids.assign(ids, ids + count);
    int image = 0;
    for (UINT id : m_ids) {
        if (id == ID_SEPARATOR) {
            addSeparator();
            continue;
        }
        QAction *action = m_frame->ActionFor(id);
        // Separators use up no image, and a whole 16-pixel cell must be there: a strip 40 wide
        // serves images 0 and 1, while image 2 would need 48, so that action's icon is left alone.
        if (!m_images.isNull() && (image + 1) * 16 <= m_images.width()) {
            action->setIcon(ButtonIcon(image));
            action->setIconVisibleInMenu(false);
        }
        ++image;
        // Field 1 is the part after the first line break; without one, the command's prompt serves
        // as the tip.
        const QString tip = AfxExtractSubString(AfxLoadString(id), 1);
        action->setToolTip(tip.isEmpty() ? CFrameWnd::CommandPrompt(id) : tip);
        addAction(action);
        if (QWidget *button = widgetForAction(action))
            button->setObjectName(QString::number(id));
    }
    return true;
}

QIcon CToolBar::ButtonIcon(int image) const
{
    const QPixmap normal = QPixmap::fromImage(m_images.copy(image * 16, 0, 16, 15));
    if (m_largeImages.isNull())
        return QIcon(normal);
    return TwoResolutionIcon(normal, QPixmap::fromImage(m_largeImages.copy(image * 32, 0, 32, 30)));
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < int(m_ids.size()) ? m_ids[std::size_t(index)] : ID_SEPARATOR;
}

QWidget *CToolBar::GetButton(int index) const
{
    const UINT id = GetItemID(index);
    if (id == ID_SEPARATOR || !m_frame)
        return nullptr;
    return widgetForAction(m_frame->ActionFor(id));
}
