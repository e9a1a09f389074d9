#pragma once
// An owner-drawn window: shows the picture its paint handler drew into the window's raster,
// and hands the mouse back to it.

#include <QImage>
#include <QWidget>

#include "framework/Messages.h"
#include "qtview/InputQueue.h"

namespace fw {
class Window;
}
namespace gdi {
class Raster;
}

namespace qtview {

class RasterWidget final : public QWidget {
public:
    RasterWidget(HWND window, InputQueue& inputs, QWidget* parent);
    HWND window() const { return m_window; }

    // Repaints the parts of the window's raster drawn since the last call.
    void show_damage();
    // Moves what the widget shows as the window's raster was moved (its last ScrollWindow).
    void show_scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A point of the widget in the window's own client pixels.
    POINT ToWindow(QPoint point) const;
    // Writes what the widget's pixels `inside` show of `raster`, at `ratio` device pixels per
    // pixel, to `to` from its device pixel `at`.
    void show_raster(const gdi::Raster& raster, QRect inside, int ratio, QImage& to, QPoint at) const;
    // The widget's pixels that show the raster's pixels within `r`.
    QRect showing(const fw::Window& window, const RECT& r) const;

    HWND m_window;
    InputQueue& m_inputs;
};

}  // namespace qtview
