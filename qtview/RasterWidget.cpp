#include "qtview/RasterWidget.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "framework/Input.h"
#include "framework/Window.h"
#include "qtview/Images.h"

namespace qtview {

RasterWidget::RasterWidget(HWND window, InputQueue& inputs, QWidget* parent)
    : QWidget(parent), m_window(window), m_inputs(inputs)
{
    setMouseTracking(true);
    // The picture covers the whole widget, so Qt need not paint what lies beneath it first: a
    // chart that scrolls each second would otherwise repaint its group box and page as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The first widget pixel that shows raster pixel `a` or one beyond it, on an axis of
// `widget_size` pixels showing `raster_size` (nearest pixel; its edges are painted again).
int FirstShowing(int a, int widget_size, int raster_size)
{
    const long long needed = 2LL * a * widget_size - raster_size;
    if (needed <= 0)
        return 0;
    return static_cast<int>(std::min<long long>((needed + 2LL * raster_size - 1) / (2LL * raster_size), widget_size));
}

}  // namespace

QRect RasterWidget::showing(const fw::Window& window, const RECT& r) const
{
    const int left = FirstShowing(r.left, width(), window.raster.Width());
    const int top = FirstShowing(r.top, height(), window.raster.Height());
    return QRect(QPoint(left, top), QPoint(FirstShowing(r.right, width(), window.raster.Width()) - 1,
                                           FirstShowing(r.bottom, height(), window.raster.Height()) - 1));
}

bool RasterWidget::one_to_one(const fw::Window& window) const
{
    return window.raster.Width() == width() && window.raster.Height() == height();
}

void RasterWidget::show_damage()
{
    fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr)
        return;
    if (w->raster.IsEmpty() || width() == 0 || height() == 0) {
        update();
    } else {
        // Shown at another scale, a part takes in the widget's pixels around it as well.
        const int margin = one_to_one(*w) ? 0 : 1;
        QRegion region;
        for (const CRect& r : w->damage)
            region += showing(*w, r).adjusted(-margin, -margin, margin, margin);
        update(region);
    }
    w->damage.clear();
}

void RasterWidget::show_scroll()
{
    const fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr || w->raster.IsEmpty() || width() == 0 || height() == 0)
        return;
    const QRect area = showing(*w, w->scroll.rect);
    // A move along an axis the widget shows at another scale is no whole number of its pixels.
    const bool same_x = w->scroll.dx == 0 || w->raster.Width() == width();
    const bool same_y = w->scroll.dy == 0 || w->raster.Height() == height();
    if (!same_x || !same_y) {
        update(area);
        return;
    }
    scroll(w->scroll.dx, w->scroll.dy, area);
    // Along an axis shown at another scale, the pixels at the area's edges may show a raster pixel
    // just outside it: they are painted again.
    if (w->raster.Height() != height()) {
        update(QRect(area.left(), area.top() - 1, area.width(), 2));
        update(QRect(area.left(), area.bottom(), area.width(), 2));
    }
    if (w->raster.Width() != width()) {
        update(QRect(area.left() - 1, area.top(), 2, area.height()));
        update(QRect(area.right(), area.top(), 2, area.height()));
    }
}

void RasterWidget::paintEvent(QPaintEvent* event)
{
    const fw::Window* w = fw::FromHandle(m_window);
    QPainter painter(this);
    if (w == nullptr || w->raster.IsEmpty()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const gdi::Raster& raster = w->raster;
    // Shown at another scale, the picture is drawn whole, clipped to what is asked, so that a
    // part painted alone is scaled exactly as the rest.
    if (!one_to_one(*w)) {
        painter.setClipRegion(event->region());
        painter.drawImage(rect(), ToImage(raster));
        return;
    }
    // Only the parts asked for are made and drawn: a scrolling chart asks for a few columns.
    for (const QRect& part : event->region())
        painter.drawImage(part.topLeft(), ToImage(raster, part));
}

POINT RasterWidget::ToWindow(QPoint point) const
{
    const fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr || width() == 0 || height() == 0)
        return POINT{point.x(), point.y()};
    return POINT{point.x() * w->rect.Width() / width(), point.y() * w->rect.Height() / height()};
}

void RasterWidget::mousePressEvent(QMouseEvent* event)
{
    HWND window = m_window;
    if (event->button() == Qt::RightButton)
        m_inputs.push([window] { fw::input::RightClick(window); });
    else
        m_inputs.push([window] { fw::input::Click(window); });
}

void RasterWidget::mouseMoveEvent(QMouseEvent* event)
{
    HWND window = m_window;
    const POINT point = ToWindow(event->position().toPoint());
    m_inputs.push([window, point] { fw::input::MouseMove(window, point); });
}

}  // namespace qtview
