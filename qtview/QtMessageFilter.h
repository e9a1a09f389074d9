#pragma once
// Qt's own messages pass to the terminal, except those about what the program settles by its
// own rules: with XDG_RUNTIME_DIR unset the program keeps its run-time files under
// /tmp/zephra-UID, so Qt's note that it falls back to a folder of its own says nothing a user
// needs. Installed before the application object, which is when Qt first says it.

namespace qtview {

void FilterQtMessages();

}  // namespace qtview
