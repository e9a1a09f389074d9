/*
 * Walks the entries recursively: an entry with a popup list becomes a submenu, one with neither
 * command nor text becomes a separator, and any other becomes an action.
 */
#include "qtview/MenuEntries.h"

namespace qtview {

void AddEntries(QMenu& menu, const std::vector<fw::MenuEntry>& entries)
{
    for (const fw::MenuEntry& entry : entries) {
        if (!entry.popup.empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(entry.text));
            sub->setEnabled(entry.enabled);
            AddEntries(*sub, entry.popup);
        } else if (entry.command == 0 && entry.text.empty()) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(QString::fromStdString(entry.text));
            action->setData(entry.command);
            action->setEnabled(entry.enabled);
            // Only checked entries are made checkable, so an unchecked entry shows no check mark.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
        }
    }
}

}  // namespace qtview
