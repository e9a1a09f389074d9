#pragma once
// What a screen reader is told of a window that draws a quantity itself (a chart): the
// window has no text of its own to read.

#include <string>

#include "framework/Messages.h"

namespace fw {

struct AccessibleValue {
    std::string name;  // what the window shows, as its own caption says
    double current = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;  // places the window shows its numbers with
};

// Asks the window's object (CWnd::GetAccessibleValue); false when it shows no quantity.
bool QueryAccessibleValue(HWND window, AccessibleValue& value);
// `value.current` with the window's decimals.
std::string FormatAccessibleValue(const AccessibleValue& value);

}  // namespace fw
