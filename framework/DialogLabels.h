#pragma once
// Which static text of a dialog template labels which control, for screen readers: a
// static is followed by what it names. A control is labelled by the static just before it
// in the template when that static stands on its row to its left; a value shown in a static
// only by a caption that ends in a colon ("IP Address:" before "0.0.0.0"). A control the
// template lists apart from its caption (a row of captions, then a row of combo boxes) takes
// the nearest caption ending in a colon on its row to its left.

#include <vector>

#include "framework/ResourceModule.h"

namespace fw {

// For each control of `dialog`, the index of the control that labels it; -1 for none.
std::vector<int> DialogLabels(const DialogTemplate& dialog);

}  // namespace fw
