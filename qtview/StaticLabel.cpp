#include "qtview/StaticLabel.h"

#include <cmath>
#include <cstring>

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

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
}  // namespace

StaticLabel::StaticLabel(QWidget* parent) : QLabel(parent) {}

void StaticLabel::show_text(const QString& text)
{
    // The known backdrop stands in for Qt's repaint of what lies beneath, for this paint only.
    if (isVisible() && m_known == QRegion(rect()))
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    setText(text);
}

QImage* StaticLabel::backing_image(QPoint& origin) const
{
    QBackingStore* store = backingStore();
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (store == nullptr || device == nullptr || device != store->paintDevice() || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Only a whole number of device pixels per pixel maps the label onto whole pixels.
    const qreal ratio = image->devicePixelRatio();
    if (ratio != std::round(ratio))
        return nullptr;
    origin = -offset * static_cast<int>(ratio);
    return image;
}

void StaticLabel::copy_backdrop(const QRegion& painted)
{
    QPoint origin;
    const QImage* image = backing_image(origin);
    if (image == nullptr)
        return;
    const int ratio = static_cast<int>(image->devicePixelRatio());
    const QSize size = this->size() * ratio;
    if (m_backdrop.size() != size || m_backdrop.format() != image->format()) {
        m_backdrop = QImage(size, image->format());
        m_backdrop.setDevicePixelRatio(ratio);
        m_known = QRegion();
    }
    for (const QRect& part : painted & rect()) {
        const QRect pixels = QRect(part.topLeft() * ratio, part.size() * ratio).translated(origin);
        if (!image->rect().contains(pixels))
            continue;
        CopyPixels(*image, pixels.topLeft(), m_backdrop, pixels.topLeft() - origin, pixels.size());
        m_known += part;
    }
}

void StaticLabel::draw_backdrop(const QRegion& painted)
{
    QPainter painter(this);
    painter.setClipRegion(painted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_backdrop);
}

void StaticLabel::paintEvent(QPaintEvent* event)
{
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        draw_backdrop(event->region());
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    } else {
        copy_backdrop(event->region());
    }
    QLabel::paintEvent(event);
}

// What lies beneath is known again once painted at the new place, size or showing.
void StaticLabel::forget_backdrop()
{
    m_known = QRegion();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void StaticLabel::resizeEvent(QResizeEvent* event)
{
    forget_backdrop();
    QLabel::resizeEvent(event);
}

void StaticLabel::moveEvent(QMoveEvent* event)
{
    forget_backdrop();
    QLabel::moveEvent(event);
}

void StaticLabel::hideEvent(QHideEvent* event)
{
    forget_backdrop();
    QLabel::hideEvent(event);
}

}  // namespace qtview
