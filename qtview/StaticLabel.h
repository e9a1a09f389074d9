#pragma once
// A static's label whose new text costs a repaint of its own area only. Qt repaints whatever
// lies under a widget that does not paint every pixel of its own (group boxes, the page), and
// a text that changes each second would repaint them each second. The label keeps a copy of
// the pixels beneath it, taken from the window's backing store as they are painted, and for
// the paint that shows a new text it draws that copy itself, so that Qt paints nothing under
// it. Every other paint leaves the backdrop to Qt, so a change beneath is shown (and copied)
// as before. A change beneath that Qt paints in the same round as a new text stays under the
// copy until Qt next paints the label whole (a move, a new size, the label shown again).

#include <QImage>
#include <QLabel>

namespace qtview {

class StaticLabel final : public QLabel {
public:
    explicit StaticLabel(QWidget* parent);

    // Shows `text`, repainting only this label when what lies beneath it is known.
    void show_text(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window's backing store image when this paint goes to it (not to a grab), and the
    // label's top-left corner in it, in device pixels.
    QImage* backing_image(QPoint& origin) const;
    void copy_backdrop(const QRegion& painted);
    void draw_backdrop(const QRegion& painted);
    void forget_backdrop();

    QImage m_backdrop;
    // The parts of m_backdrop copied since the label last changed its size.
    QRegion m_known;
};

}  // namespace qtview
