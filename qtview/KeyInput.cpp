#include "qtview/KeyInput.h"

#include <optional>

#include <QKeyEvent>
#include <QWidget>

#include "framework/Input.h"
#include "framework/KeyboardState.h"

namespace qtview {

namespace {
struct FrameworkKey {
    UINT virtual_key;
    unsigned modifiers;
};

unsigned ModifiersOf(Qt::KeyboardModifiers held)
{
    unsigned modifiers = fw::kNoModifier;
    if (held & Qt::ShiftModifier)
        modifiers |= fw::kShift;
    if (held & Qt::ControlModifier)
        modifiers |= fw::kControl;
    if (held & Qt::AltModifier)
        modifiers |= fw::kAlt;
    return modifiers;
}

std::optional<UINT> ArrowKey(int key)
{
    switch (key) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    default: return std::nullopt;
    }
}

// The framework key for a Qt key on a window of kind `kind`, none for a key the widget keeps.
std::optional<FrameworkKey> Translate(const QKeyEvent& event, fw::WindowKind kind)
{
    const unsigned modifiers = ModifiersOf(event.modifiers());
    const int key = event.key();
    switch (key) {
    case Qt::Key_Tab: return FrameworkKey{VK_TAB, modifiers};
    // Qt reports Shift+Tab as a key of its own.
    case Qt::Key_Backtab: return FrameworkKey{VK_TAB, modifiers | fw::kShift};
    case Qt::Key_Return:
    case Qt::Key_Enter: return FrameworkKey{VK_RETURN, modifiers};
    case Qt::Key_Escape: return FrameworkKey{VK_ESCAPE, modifiers};
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (modifiers & fw::kControl)
            return FrameworkKey{key == Qt::Key_PageUp ? VK_PRIOR : VK_NEXT, modifiers};
        return std::nullopt;
    default: break;
    }
    if ((modifiers & fw::kAlt) && ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
        return FrameworkKey{static_cast<UINT>(key), modifiers};
    const std::optional<UINT> arrow = ArrowKey(key);
    if (!arrow || (modifiers & fw::kAlt))
        return std::nullopt;
    const bool vertical = *arrow == VK_UP || *arrow == VK_DOWN || *arrow == VK_HOME || *arrow == VK_END;
    if ((kind == fw::WindowKind::ListView || kind == fw::WindowKind::ComboBox) && vertical)
        return FrameworkKey{*arrow, modifiers};
    if (kind == fw::WindowKind::TabControl && (*arrow == VK_LEFT || *arrow == VK_RIGHT))
        return FrameworkKey{*arrow, modifiers};
    return std::nullopt;
}
}  // namespace

KeyInput::KeyInput(std::function<HWND(const QWidget*)> window_of, InputQueue& inputs)
    : m_window_of(std::move(window_of)), m_inputs(inputs)
{
}

// The window of the widget or of the nearest ancestor that shows one, within its own
// top-level widget: a combo box's dropped-down list is a window of Qt's and keeps its keys.
HWND KeyInput::framework_window(QObject* watched) const
{
    for (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr; widget = widget->parentWidget()) {
        if (HWND window = m_window_of(widget))
            return window;
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool KeyInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    HWND window = framework_window(watched);
    const fw::Window* w = fw::FromHandle(window);
    if (w == nullptr)
        return false;
    const std::optional<FrameworkKey> key = Translate(*static_cast<QKeyEvent*>(event), w->kind);
    if (!key)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken here, the key comes as a key press instead of a Qt shortcut (a button's
        // underlined letter, a tab widget's Ctrl+Tab).
        event->accept();
        return true;
    }
    m_inputs.push([window, key = *key] { fw::input::PressKey(window, key.virtual_key, key.modifiers); });
    return true;
}

}  // namespace qtview
