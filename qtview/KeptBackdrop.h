#pragma once
// What lies beneath a widget that does not paint every pixel of its own (a label, an edit's
// rounded frame), kept so that a change of the widget's own costs a repaint of its area only.
// Qt repaints whatever lies under such a widget, and a text that changes each second would
// repaint the group boxes and the page beneath it each second. The backdrop copies the pixels
// beneath the widget from the window's backing store as they are painted, and for the paint that
// shows the widget's own change it draws that copy itself, so that Qt paints nothing under it.
// Every other paint leaves the backdrop to Qt, so a change beneath is shown (and copied) as
// before. A change beneath that Qt paints in the same round as the widget's own stays under the
// copy until Qt next paints the widget whole (a move, a new size, the widget shown again).

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace qtview {

// Pixels of a widget's area copied from the window's backing store as they are painted, to be
// drawn again in place of painting them.
class KeptPixels {
public:
    explicit KeptPixels(QWidget& widget) : m_widget(widget) {}

    // Copies the `painted` part of the widget's area from where the paint goes (`target` and
    // `offset`, as the widget's redirected() tells them).
    void copy(const QRegion& painted, QPaintDevice* target, QPoint offset);
    // Draws the kept pixels over the `painted` part, as they are, where the paint goes (`target`
    // and `offset`, as for copy()).
    void draw(const QRegion& painted, QPaintDevice* target, QPoint offset);
    // All of the widget's area is kept.
    bool whole() const { return m_known == QRegion(m_widget.rect()); }
    void forget() { m_known = QRegion(); }

private:
    QWidget& m_widget;
    QImage m_pixels;
    // The parts of m_pixels copied since the widget last changed its size.
    QRegion m_known;
};

class KeptBackdrop {
public:
    explicit KeptBackdrop(QWidget& widget) : m_widget(widget), m_pixels(widget) {}

    // Before a change of the widget's own: its next paint draws the kept pixels beneath it, when
    // all of them are known.
    void stand_in_for_next_paint();
    // The next paint is the one for the widget's own change, with all that lies beneath known.
    bool standing_in() const { return m_widget.testAttribute(Qt::WA_OpaquePaintEvent); }
    // First thing in the widget's paint: draws the kept pixels for the paint they stand in for,
    // and copies what Qt painted beneath the widget for any other. `target` and `offset` are
    // where the paint goes, as the widget's redirected() tells them.
    void paint_beneath(const QRegion& painted, QPaintDevice* target, QPoint offset);
    // The widget drew the paint it stood in for in some other way: Qt paints beneath it again.
    void stood_in();
    // What lies beneath is known again once painted at the widget's new place, size or showing.
    void forget();

private:
    QWidget& m_widget;
    KeptPixels m_pixels;
};

}  // namespace qtview
