#include "qtview/KeptBackdrop.h"

#include <algorithm>
#include <cstring>

#include <QPainter>
#include <QWidget>

#include "qtview/BackingImage.h"

namespace qtview {

namespace {
// Copies a `size` block of device pixels from `from` at `from_at` to `to` at `to_at`; both have
// one format.
void CopyPixels(const QImage& from, QPoint from_at, QImage& to, QPoint to_at, QSize size)
{
    const int bytes = size.width() * from.depth() / 8;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(to.scanLine(to_at.y() + y) + to_at.x() * to.depth() / 8,
                    from.constScanLine(from_at.y() + y) + from_at.x() * from.depth() / 8, bytes);
}

// The device pixels of the kept image that show `part` of the widget, at `ratio` of them a pixel.
QRect DevicePixels(const QRect& part, int ratio) { return QRect(part.topLeft() * ratio, part.size() * ratio); }
}  // namespace

void KeptPixels::copy(const QRegion& painted, QPaintDevice* target, QPoint offset)
{
    QPoint origin;
    const QImage* image = BackingImageOf(m_widget, target, offset, origin);
    if (image == nullptr)
        return;
    const int ratio = static_cast<int>(image->devicePixelRatio());
    const QSize size = m_widget.size() * ratio;
    if (m_pixels.size() != size || m_pixels.format() != image->format()) {
        m_pixels = QImage(size, image->format());
        m_pixels.setDevicePixelRatio(ratio);
        m_known = QRegion();
    }
    for (const QRect& part : painted & m_widget.rect()) {
        const QRect pixels = DevicePixels(part, ratio);
        if (!image->rect().contains(pixels.translated(origin)))
            continue;
        CopyPixels(*image, pixels.topLeft() + origin, m_pixels, pixels.topLeft(), pixels.size());
        m_known += part;
    }
}

void KeptPixels::draw(const QRegion& painted, QPaintDevice* target, QPoint offset)
{
    // Into the window's backing store the pixels are copied as they are: a painter, set up to
    // draw them unblended and clipped, costs more than the copy.
    QPoint origin;
    QImage* image = BackingImageOf(m_widget, target, offset, origin);
    if (image != nullptr && image->format() == m_pixels.format() && image->devicePixelRatio() == m_pixels.devicePixelRatio()) {
        const int ratio = static_cast<int>(image->devicePixelRatio());
        const QRegion parts = painted & m_widget.rect();
        const bool inside = std::all_of(parts.begin(), parts.end(), [&](const QRect& part) {
            return image->rect().contains(DevicePixels(part, ratio).translated(origin));
        });
        if (inside) {
            for (const QRect& part : parts) {
                const QRect pixels = DevicePixels(part, ratio);
                CopyPixels(m_pixels, pixels.topLeft(), *image, pixels.topLeft() + origin, pixels.size());
            }
            return;
        }
    }
    QPainter painter(&m_widget);
    painter.setClipRegion(painted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_pixels);
}

void KeptBackdrop::stand_in_for_next_paint()
{
    if (m_widget.isVisible() && m_pixels.whole())
        m_widget.setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void KeptBackdrop::paint_beneath(const QRegion& painted, QPaintDevice* target, QPoint offset)
{
    if (standing_in()) {
        m_pixels.draw(painted, target, offset);
        stood_in();
    } else {
        m_pixels.copy(painted, target, offset);
    }
}

void KeptBackdrop::stood_in()
{
    m_widget.setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void KeptBackdrop::forget()
{
    m_pixels.forget();
    m_widget.setAttribute(Qt::WA_OpaquePaintEvent, false);
}

}  // namespace qtview
