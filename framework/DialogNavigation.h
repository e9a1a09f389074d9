#pragma once
// The keyboard of dialogs and property sheets, as the platform's dialog manager gives it:
// Tab and Shift+Tab through the tab stops in template order, Alt and a caption's underlined
// letter, Enter for the default button, Escape for Cancel, and Ctrl+Tab, Ctrl+Shift+Tab
// (or Ctrl+Page Down, Ctrl+Page Up) between the pages of a sheet.

#include <vector>

#include "framework/Window.h"

namespace fw {

// A key message bound for a window of a dialog or a sheet: true when it was one of the
// dialog's keys and has been acted on, so the window itself does not get it.
bool TranslateDialogKey(const MSG& msg);

// Every control of the dialog or sheet `top` in template order, the shown page's controls
// in place of the page (after the sheet's tab strip); hidden windows left out.
std::vector<Window*> DialogControls(Window* top);

// Moves to the page `step` pages on (negative: back) of the sheet `sheet`, wrapping round.
void StepSheetPage(Window* sheet, int step);

}  // namespace fw
