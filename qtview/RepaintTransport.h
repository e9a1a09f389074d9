#pragma once
// How a repaint's pixels reach an X11 display, chosen while the QApplication connects to it.
// The program's windows change a few small areas a second (a chart's newest columns, a reading):
// sent in the request itself they cost less, in the program and in the display server, than
// through shared memory, for which Qt asks the display for a round trip before each repaint.
// A setting of the user's own is kept. Make one before the QApplication and let it go once the
// QApplication is made, so that the programs this one starts choose for themselves.

namespace qtview {

class RepaintTransport {
public:
    RepaintTransport();
    ~RepaintTransport();
    RepaintTransport(const RepaintTransport&) = delete;
    RepaintTransport& operator=(const RepaintTransport&) = delete;

private:
    bool m_chosen = false;
};

}  // namespace qtview
