#include "framework/ScrollView.h"

#include "framework/DC.h"
#include "framework/FlatScrollBarStyle.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

CScrollView::CScrollView(QWidget *parent)
    : CView(parent), m_hBar(new QScrollBar(Qt::Horizontal, this)), m_vBar(new QScrollBar(Qt::Vertical, this))
{
    m_hBar->hide();
    m_vBar->hide();
    auto *barStyle = new FlatScrollBarStyle(this);
    m_hBar->setStyle(barStyle);
    m_vBar->setStyle(barStyle);
    auto scrolled = [this](int) { Scrolled(); };
    connect(m_hBar, &QScrollBar::valueChanged, this, scrolled);
    connect(m_vBar, &QScrollBar::valueChanged, this, scrolled);
}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int mapMode, QSize total, QSize page, QSize line)
{
    (void)mapMode; // one pixel per unit is the only mapping the programs use
    SetSizes(total, page, line);
    m_resetting = true;
    UpdateBars();
    m_resetting = false;
    m_shown = GetScrollPosition();
    update();
}

void CScrollView::SetSizes(QSize total, QSize page, QSize line)
{
    m_total = QSize(std::max(total.width(), 0), std::max(total.height(), 0));
    m_page = page.isEmpty() ? QSize(std::max(m_total.width() / 10, 1), std::max(m_total.height() / 10, 1)) : page;
    m_line = line.isEmpty() ? QSize(std::max(m_page.width() / 10, 1), std::max(m_page.height() / 10, 1)) : line;
}

void CScrollView::SetContentSize(QSize total, QPoint position, QSize page, QSize line)
{
    m_resetting = true;
    SetSizes(total, page, line);
    UpdateBars();
    ScrollToPosition(position);
    m_resetting = false;
    m_shown = GetScrollPosition();
    update();
}

void CScrollView::ScrollBy(QPoint delta) { ScrollToPosition(GetScrollPosition() + delta); }

void CScrollView::Scrolled()
{
    const QPoint now = GetScrollPosition();
    const QPoint delta = m_shown - now;
    m_shown = now;
    if (m_resetting || delta.isNull())
        return;
    // Moves the pixels on the screen and has only the uncovered strip painted; Qt paints the
    // whole area instead when it cannot move them.
    scroll(delta.x(), delta.y(), ClientRect());
}

QPoint CScrollView::GetScrollPosition() const
{
    // isHidden reports an explicit hide, so the answer is right even before the window is shown,
    // when isVisible would be false for both bars. A hidden bar counts as position 0.
    return {!m_hBar->isHidden() ? m_hBar->value() : 0, !m_vBar->isHidden() ? m_vBar->value() : 0};
}

void CScrollView::ScrollToPosition(QPoint position)
{
    m_hBar->setValue(position.x());
    m_vBar->setValue(position.y());
}

QRect CScrollView::ClientRect() const
{
    const int w = width() - (!m_vBar->isHidden() ? m_barWidth : 0);
    const int h = height() - (!m_hBar->isHidden() ? m_barHeight : 0);
    return QRect(0, 0, std::max(w, 0), std::max(h, 0));
}

QRect CScrollView::ClientRectFor(QSize total) const
{
    return Layout(total, m_vBar->sizeHint().width(), m_hBar->sizeHint().height()).client;
}

CScrollView::BarLayout CScrollView::Layout(QSize total, int barWidth, int barHeight) const
{
    // A bar is needed when the total does not fit; one bar can make the other needed.
    BarLayout l;
    l.needH = total.width() > width();
    l.needV = total.height() > height();
    if (l.needH && !l.needV)
        l.needV = total.height() > height() - barHeight;
    if (l.needV && !l.needH)
        l.needH = total.width() > width() - barWidth;
    l.client =
        QRect(0, 0, std::max(width() - (l.needV ? barWidth : 0), 0), std::max(height() - (l.needH ? barHeight : 0), 0));
    return l;
}

void CScrollView::UpdateBars()
{
    m_barWidth = m_vBar->sizeHint().width();
    m_barHeight = m_hBar->sizeHint().height();
    const BarLayout layout = Layout(m_total, m_barWidth, m_barHeight);
    const bool needH = layout.needH;
    const bool needV = layout.needV;
    const int clientW = layout.client.width();
    const int clientH = layout.client.height();

    m_hBar->setVisible(needH);
    m_vBar->setVisible(needV);
    m_hBar->setGeometry(0, clientH, clientW, m_barHeight);
    m_vBar->setGeometry(clientW, 0, m_barWidth, clientH);
    m_hBar->setRange(0, std::max(m_total.width() - clientW, 0));
    m_vBar->setRange(0, std::max(m_total.height() - clientH, 0));
    m_hBar->setPageStep(std::max(std::min(m_page.width(), clientW), 1));
    m_vBar->setPageStep(std::max(std::min(m_page.height(), clientH), 1));
    m_hBar->setSingleStep(m_line.width());
    m_vBar->setSingleStep(m_line.height());
}

void CScrollView::OnPrepareDC(CDC *pDC)
{
    // The position is negated: scrolled to 40, document row 40 lands on device row 0.
    pDC->SetViewportOrg(-GetScrollPosition());
    CView::OnPrepareDC(pDC);
}

void CScrollView::paintEvent(QPaintEvent *event)
{
    const QRect client = ClientRect();
    const QRegion exposed = event->region().intersected(client);
    // Nothing fills an opaque view's background. The bars paint every pixel of their own (the
    // flat style fills them whole), so only the corner between them is left to fill here.
    QRegion corner;
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !client.contains(event->rect())) {
        corner = event->region().subtracted(client);
        for (const QScrollBar *bar : {m_hBar, m_vBar})
            if (!bar->isHidden())
                corner -= bar->geometry();
    }
    if (exposed.isEmpty() && corner.isEmpty())
        return;
    QPainter painter(this);
    for (const QRect &r : corner)
        painter.fillRect(r, palette().brush(backgroundRole()));
    if (exposed.isEmpty())
        return;
    painter.setClipRegion(exposed);
    CDC dc(&painter);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CScrollView::resizeEvent(QResizeEvent *event)
{
    CView::resizeEvent(event);
    // A view of static contents has only what the resize uncovers painted, and the corner
    // between the old bars. When the new range moves the scroll position, everything shown
    // moves, and all of it is painted.
    const QPoint before = GetScrollPosition();
    const QRect oldClient(0, 0, event->oldSize().width() - (!m_vBar->isHidden() ? m_barWidth : 0),
                          event->oldSize().height() - (!m_hBar->isHidden() ? m_barHeight : 0));
    m_resetting = true;
    UpdateBars();
    m_resetting = false;
    m_shown = GetScrollPosition();
    if (m_shown != before)
        update();
    else if (event->oldSize().isValid())
        update(QRegion(QRect(QPoint(0, 0), event->oldSize())).subtracted(oldClient));
}

void CScrollView::wheelEvent(QWheelEvent *event)
{
    // A touchpad sends small deltas: they add up to wheel clicks, the rest waits for the next.
    m_wheelTurned += event->angleDelta();
    const QPoint steps(m_wheelTurned.x() / WHEEL_DELTA, m_wheelTurned.y() / WHEEL_DELTA);
    m_wheelTurned -= steps * WHEEL_DELTA;
    if (steps.y() != 0 && !m_vBar->isHidden())
        m_vBar->setValue(m_vBar->value() - steps.y() * m_line.height() * 3);
    else if (steps.x() != 0 && !m_hBar->isHidden())
        m_hBar->setValue(m_hBar->value() - steps.x() * m_line.width() * 3);
    event->accept();
}

void CScrollView::keyPressEvent(QKeyEvent *event)
{
    const QSize line = GetLineSize();
    // The bar's page step: a tenth of the picture, but never more than the view shows.
    const int pageShown = VerticalBar()->pageStep();
    const QSize total = GetTotalSize();
    const QPoint at = GetScrollPosition();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        ScrollBy({-line.width(), 0});
        break;
    case Qt::Key_Right:
        ScrollBy({line.width(), 0});
        break;
    case Qt::Key_Up:
        ScrollBy({0, -line.height()});
        break;
    case Qt::Key_Down:
        ScrollBy({0, line.height()});
        break;
    case Qt::Key_PageUp:
        ScrollBy({0, -pageShown});
        break;
    case Qt::Key_PageDown:
        ScrollBy({0, pageShown});
        break;
    case Qt::Key_Home:
        ScrollToPosition(ctrl ? QPoint(0, 0) : QPoint(0, at.y()));
        break;
    case Qt::Key_End:
        ScrollToPosition(ctrl ? QPoint(total.width(), total.height()) : QPoint(total.width(), at.y()));
        break;
    default:
        CView::keyPressEvent(event);
        return;
    }
    event->accept();
}
