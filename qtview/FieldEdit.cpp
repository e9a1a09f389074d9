/*
 * A proxy style shared by all fields skips the panel while a field shows its kept face, and
 * otherwise reports back so the field can copy the freshly drawn panel as its face. paintEvent
 * picks the path: after show_text() and with an unchanged panel look, the kept face replaces the
 * panel; otherwise the backdrop is handled and the panel is drawn and kept. Moves, resizes and
 * hides drop both copies.
 */
#include "qtview/FieldEdit.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionFrame>

namespace qtview {

namespace {

// The application's style, except that a field's panel is left as the field's kept face shows
// it, and is kept by the field once drawn.
class FaceKeepingStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        auto* field = element == PE_PanelLineEdit ? dynamic_cast<const FieldEdit*>(widget) : nullptr;
        if (field != nullptr && field->face_shown())
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (field != nullptr)
            const_cast<FieldEdit*>(field)->panel_drawn();
    }
};

// One for all fields, made with the application's style and gone with the application.
QStyle* FieldStyle()
{
    // QPointer turns null once the application, the style's parent, deletes the style, so a later
    // application gets a fresh style.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new FaceKeepingStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent)
{
    setStyle(FieldStyle());
}

void FieldEdit::show_text(const QString& text)
{
    m_backdrop.stand_in_for_next_paint();
    setText(text);
}

FieldEdit::PanelLook FieldEdit::look_of(const QStyleOptionFrame& panel) const
{
    return {panel.rect,      panel.state, panel.palette.cacheKey(), panel.lineWidth, static_cast<int>(panel.features),
            devicePixelRatio()};
}

void FieldEdit::paintEvent(QPaintEvent* event)
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const PanelLook look = look_of(panel);
    QPoint offset;
    QPaintDevice* target = redirected(&offset);
    // The face stands in only when show_text() armed the backdrop, all of the face is kept, and
    // the panel would look exactly as when the face was copied.
    if (m_backdrop.standing_in() && m_face.whole() && look == m_face_look) {
        m_backdrop.stood_in();
        m_face.draw(event->region(), target, offset);
        m_face_shown = true;
        QLineEdit::paintEvent(event);
        m_face_shown = false;
        return;
    }
    if (look != m_face_look) {
        m_face.forget();
        m_face_look = look;
    }
    m_backdrop.paint_beneath(event->region(), target, offset);
    // m_paint is set only around the base paint, so panel_drawn() copies from this paint's target
    // and does nothing during any other paint.
    m_paint = {target, offset, event->region()};
    QLineEdit::paintEvent(event);
    m_paint = {};
}

void FieldEdit::panel_drawn()
{
    if (m_paint.target != nullptr)
        m_face.copy(m_paint.region, m_paint.target, m_paint.offset);
}

void FieldEdit::forget()
{
    m_backdrop.forget();
    m_face.forget();
}

void FieldEdit::resizeEvent(QResizeEvent* event)
{
    forget();
    QLineEdit::resizeEvent(event);
}

void FieldEdit::moveEvent(QMoveEvent* event)
{
    forget();
    QLineEdit::moveEvent(event);
}

void FieldEdit::hideEvent(QHideEvent* event)
{
    forget();
    QLineEdit::hideEvent(event);
}

}  // namespace qtview
