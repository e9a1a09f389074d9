/*
 * Before it draws its text, the label paints the kept backdrop under the region being repainted. A
 * resize, move or hide forgets that backdrop, because it no longer matches what lies beneath.
 */
#include "qtview/StaticLabel.h"

#include <QPaintEvent>

namespace qtview {

void StaticLabel::show_text(const QString& text)
{
    // Set before setText, so the repaint that setText schedules can use the kept backdrop.
    m_backdrop.stand_in_for_next_paint();
    setText(text);
}

void StaticLabel::paintEvent(QPaintEvent* event)
{
    QPoint offset;
    QPaintDevice* target = redirected(&offset);
    m_backdrop.paint_beneath(event->region(), target, offset);
    QLabel::paintEvent(event);
}

void StaticLabel::resizeEvent(QResizeEvent* event)
{
    m_backdrop.forget();
    QLabel::resizeEvent(event);
}

void StaticLabel::moveEvent(QMoveEvent* event)
{
    m_backdrop.forget();
    QLabel::moveEvent(event);
}

void StaticLabel::hideEvent(QHideEvent* event)
{
    m_backdrop.forget();
    QLabel::hideEvent(event);
}

}  // namespace qtview
