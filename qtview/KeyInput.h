#pragma once
// The keyboard on the framework's windows. Keys that move between controls or act on the
// dialog (Tab, Enter, Escape, Alt and a letter, Ctrl+Tab) and the arrows in lists, combo
// boxes and tab strips are the framework's to handle: they are queued as framework key
// presses instead of reaching Qt's own focus chain, shortcuts and item views. Typing and
// caret keys in fields stay with the widgets.

#include <functional>

#include <QObject>

#include "framework/Messages.h"
#include "framework/Window.h"
#include "qtview/InputQueue.h"

namespace qtview {

class KeyInput final : public QObject {
public:
    // `window_of` names the framework window a widget shows, null for none.
    KeyInput(std::function<HWND(const QWidget*)> window_of, InputQueue& inputs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND framework_window(QObject* watched) const;

    std::function<HWND(const QWidget*)> m_window_of;
    InputQueue& m_inputs;
};

}  // namespace qtview
