#pragma once
// Where a widget's paint goes when it goes to the window's backing store, so that a widget can
// copy what lies beneath it from there or write its own pixels there without a painter.

#include <QImage>
#include <QPoint>

class QPaintDevice;
class QWidget;

namespace qtview {

// The window's backing store image when `target` (with `offset`, as the widget's redirected()
// tells them) is it and not a grab, and only while it maps the widget onto whole device pixels;
// `origin` is then the widget's top-left corner in it, in device pixels. Null otherwise.
QImage* BackingImageOf(const QWidget& widget, QPaintDevice* target, QPoint offset, QPoint& origin);

}  // namespace qtview
