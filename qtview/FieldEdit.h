#pragma once
// An edit field whose text set by the program costs a repaint of its own text only. Beside what
// lies beneath it (KeptBackdrop), the field keeps its face: its panel as the style drew it over
// that backdrop, before any text. A paint for a new text from the program draws the kept face and
// lets the field draw only its text over it; the style's panel, an antialiased rounded frame in
// most styles and the dearest part of the paint, is drawn again only when the panel's look
// changes (size, state, palette), and the face is kept anew from that paint.

#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <QStyle>

#include "qtview/KeptBackdrop.h"

class QStyleOptionFrame;

namespace qtview {

class FieldEdit final : public QLineEdit {
public:
    explicit FieldEdit(QWidget* parent);

    // Shows `text`, repainting only this field when its backdrop and face are known.
    void show_text(const QString& text);

    // For the field's style: the panel is on screen already (the kept face), so it is not drawn.
    bool face_shown() const { return m_face_shown; }
    // For the field's style: the panel has just been drawn; what the paint target holds of the
    // field now is its face.
    void panel_drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the panel's look depends on.
    struct PanelLook {
        QRect rect;
        QStyle::State state;
        qint64 palette = 0;
        int line_width = 0;
        int features = 0;
        qreal ratio = 1;  // the window's device pixels per unit
        bool operator==(const PanelLook&) const = default;
    };
    PanelLook look_of(const QStyleOptionFrame& panel) const;
    void forget();

    KeptBackdrop m_backdrop{*this};
    KeptPixels m_face{*this};
    PanelLook m_face_look;
    bool m_face_shown = false;
    // Where the paint under way goes, for keeping the face once the panel is drawn.
    struct Paint {
        QPaintDevice* target = nullptr;
        QPoint offset;
        QRegion region;
    } m_paint;
};

}  // namespace qtview
