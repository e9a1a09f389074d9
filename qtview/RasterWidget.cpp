#include "qtview/RasterWidget.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "framework/Input.h"
#include "framework/Window.h"
#include "qtview/BackingImage.h"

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

// The raster pixel widget pixel `w` shows, on an axis of `widget_size` pixels showing `raster_size`:
// the nearest one. Whole and partial paints map alike, so a part painted alone matches the rest.
int SourceOf(int w, int widget_size, int raster_size)
{
    return static_cast<int>(((2LL * w + 1) * raster_size) / (2LL * widget_size));
}

// The first widget pixel whose source is `a` or beyond.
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
    // The framework names parts in the window's own units, whatever the density of its raster.
    const int left = FirstShowing(r.left, width(), window.rect.Width());
    const int top = FirstShowing(r.top, height(), window.rect.Height());
    return QRect(QPoint(left, top), QPoint(FirstShowing(r.right, width(), window.rect.Width()) - 1,
                                           FirstShowing(r.bottom, height(), window.rect.Height()) - 1));
}

void RasterWidget::show_damage()
{
    fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr)
        return;
    if (w->raster.IsEmpty() || w->rect.IsRectEmpty() || width() == 0 || height() == 0) {
        update();
    } else {
        QRegion region;
        for (const CRect& r : w->damage)
            region += showing(*w, r);
        update(region);
    }
    w->damage.clear();
}

void RasterWidget::show_scroll()
{
    const fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr || w->raster.IsEmpty() || w->rect.IsRectEmpty() || width() == 0 || height() == 0)
        return;
    const QRect area = showing(*w, w->scroll.rect);
    // A move along an axis the widget shows at another scale is no whole number of its pixels.
    const bool same_x = w->scroll.dx == 0 || w->rect.Width() == width();
    const bool same_y = w->scroll.dy == 0 || w->rect.Height() == height();
    if (same_x && same_y)
        scroll(w->scroll.dx, w->scroll.dy, area);
    else
        update(area);
}

void RasterWidget::paintEvent(QPaintEvent* event)
{
    const fw::Window* w = fw::FromHandle(m_window);
    if (w == nullptr || w->raster.IsEmpty()) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Only the parts asked for are made and drawn: a scrolling chart asks for a few columns. They
    // are made at the screen's density, so a picture drawn at that density is shown pixel for
    // pixel. A paint that goes to the window's backing store writes them there itself: for a few
    // columns a painter costs more than the pixels.
    QPoint offset;
    QPoint origin;
    QImage* backing = BackingImageOf(*this, redirected(&offset), offset, origin);
    // Written as the QRgb values the parts are made of: only formats that hold pixels so.
    if (backing != nullptr && backing->format() != QImage::Format_RGB32 && backing->format() != QImage::Format_ARGB32 &&
        backing->format() != QImage::Format_ARGB32_Premultiplied)
        backing = nullptr;
    const int ratio = backing != nullptr ? static_cast<int>(backing->devicePixelRatio()) : std::max(1, qRound(devicePixelRatioF()));
    std::optional<QPainter> painter;
    for (const QRect& part : event->region()) {
        const QRect inside = part & rect();
        if (inside.isEmpty())
            continue;
        const QRect pixels(origin + inside.topLeft() * ratio, inside.size() * ratio);
        if (backing != nullptr && backing->rect().contains(pixels)) {
            show_raster(w->raster, inside, ratio, *backing, pixels.topLeft());
            continue;
        }
        QImage image(pixels.size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        show_raster(w->raster, inside, ratio, image, QPoint(0, 0));
        if (!painter)
            painter.emplace(this);
        painter->drawImage(inside.topLeft(), image);
    }
}

void RasterWidget::show_raster(const gdi::Raster& raster, QRect inside, int ratio, QImage& to, QPoint at) const
{
    const int first_column = inside.left() * ratio;
    const int columns_count = inside.width() * ratio;
    // A raster as wide as the widget's pixels shows column for column: no map to look up.
    const bool column_for_column = width() * ratio == raster.Width();
    std::vector<int> columns;
    if (!column_for_column) {
        columns.resize(static_cast<std::size_t>(columns_count));
        for (int x = 0; x < columns_count; ++x)
            columns[static_cast<std::size_t>(x)] = SourceOf(first_column + x, width() * ratio, raster.Width());
    }
    // The image is made writable once, not once a row.
    uchar* const bits = to.bits();
    const qsizetype stride = to.bytesPerLine();
    for (int y = 0; y < inside.height() * ratio; ++y) {
        const gdi::Pixel* source = raster.Row(SourceOf(inside.top() * ratio + y, height() * ratio, raster.Height()));
        auto* row = reinterpret_cast<QRgb*>(bits + (at.y() + y) * stride) + at.x();
        if (column_for_column) {
            source += first_column;
            for (int x = 0; x < columns_count; ++x)
                row[x] = 0xFF000000u | source[x];
        } else {
            for (int x = 0; x < columns_count; ++x)
                row[x] = 0xFF000000u | source[columns[static_cast<std::size_t>(x)]];
        }
    }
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
