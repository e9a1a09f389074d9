#pragma once
// A static's label: its text set by the program costs a repaint of its own area only, over what
// lies beneath it kept (KeptBackdrop).

#include <QLabel>

#include "qtview/KeptBackdrop.h"

namespace qtview {

class StaticLabel final : public QLabel {
public:
    explicit StaticLabel(QWidget* parent) : QLabel(parent) {}

    // Shows `text`, repainting only this label when what lies beneath it is known.
    void show_text(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KeptBackdrop m_backdrop{*this};
};

}  // namespace qtview
