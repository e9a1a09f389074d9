#pragma once
// Whether the desktop's tray is a StatusNotifierItem host. Qt puts the tray icon there when
// the session bus has a watcher with a host registered, and on an XEmbed tray otherwise; this
// asks the bus the same question, once per process as Qt does. Such a host reports a click as
// an activation (it has no double-click) and draws the icon's menu itself.

namespace qtview {

bool TrayIsStatusNotifierHost();

}  // namespace qtview
