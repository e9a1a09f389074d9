#pragma once
// Choices Qt reads from the environment while the QApplication is made, set for the program's
// own way of working: a few small repaints and one timer wake a second.
// - Repaints reach an X11 display in the request itself (QT_XCB_NO_MITSHM): for a chart's newest
//   columns or a reading that costs less, in the program and in the display server, than shared
//   memory, for which Qt asks the display for a round trip before each repaint.
// - The event loop is Qt's own (QT_NO_GLIB), not glib's: the program uses no library that runs
//   on glib's main loop, and a wake costs less without glib's sources and locks around Qt's.
// A setting of the user's own is kept. Make one before the QApplication and let it go once the
// QApplication is made, so that the programs this one starts choose for themselves.

#include <vector>

namespace qtview {

class StartupChoices {
public:
    StartupChoices();
    ~StartupChoices();
    StartupChoices(const StartupChoices&) = delete;
    StartupChoices& operator=(const StartupChoices&) = delete;

private:
    std::vector<const char*> m_chosen;
};

}  // namespace qtview
