/*
 * Keeps the modifiers held on this thread as a bit set, which HeldModifiers swaps in and restores,
 * and which ModifierDown and GetKeyState read.
 */
#include "framework/KeyboardState.h"

namespace fw {

namespace {
// The user-interface thread's keyboard, as its input is delivered.
thread_local unsigned t_held = kNoModifier;
}  // namespace

// Each holder saves the previous set, so nested holders unwind in reverse order.
HeldModifiers::HeldModifiers(unsigned modifiers) : m_before(t_held) { t_held = modifiers; }
HeldModifiers::~HeldModifiers() { t_held = m_before; }

bool ModifierDown(KeyModifier modifier) { return (t_held & modifier) != 0; }

}  // namespace fw

std::int16_t GetKeyState(int virtual_key)
{
    fw::KeyModifier modifier = fw::kNoModifier;
    switch (static_cast<UINT>(virtual_key)) {
    case VK_SHIFT: modifier = fw::kShift; break;
    case VK_CONTROL: modifier = fw::kControl; break;
    case VK_MENU: modifier = fw::kAlt; break;
    default: return 0;
    }
    return fw::ModifierDown(modifier) ? static_cast<std::int16_t>(0x8000) : 0;
}
