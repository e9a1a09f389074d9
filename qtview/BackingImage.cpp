/*
 * Finds the QImage behind a widget's backing store, refusing any other target or a fractional
 * device pixel ratio.
 */
#include "qtview/BackingImage.h"

#include <cmath>

#include <QBackingStore>
#include <QWidget>

namespace qtview {

QImage* BackingImageOf(const QWidget& widget, QPaintDevice* target, QPoint offset, QPoint& origin)
{
    QBackingStore* store = widget.backingStore();
    if (store == nullptr || target == nullptr || target != store->paintDevice() || target->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(target);
    const qreal ratio = image->devicePixelRatio();
    if (ratio != std::round(ratio))
        return nullptr;
    // For example, an offset of (10, 20) at a ratio of 2 gives an origin of (-20, -40).
    origin = -offset * static_cast<int>(ratio);
    return image;
}

}  // namespace qtview
