#pragma once
// A framework menu's entries as Qt actions: each command's action carries its command id.

#include <vector>

#include <QMenu>

#include "framework/Presenter.h"

namespace qtview {

void AddEntries(QMenu& menu, const std::vector<fw::MenuEntry>& entries);

}  // namespace qtview
