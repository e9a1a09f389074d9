#pragma once
// Which modifier keys are down while a key message is handled, as GetKeyState reports them.

#include <cstdint>

#include "framework/Messages.h"

// The high bit is set while the key is down; only Shift, Ctrl and Alt are tracked.
std::int16_t GetKeyState(int virtual_key);

namespace fw {

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// Holds `modifiers` down for its lifetime, the ones held before restored after.
class HeldModifiers {
public:
    explicit HeldModifiers(unsigned modifiers);
    ~HeldModifiers();
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    unsigned m_before;
};

bool ModifierDown(KeyModifier modifier);

}  // namespace fw
