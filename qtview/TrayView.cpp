#include "qtview/TrayView.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/Input.h"
#include "qtview/Images.h"
#include "qtview/MenuEntries.h"
#include "qtview/StatusNotifierHost.h"

namespace qtview {

namespace {
const std::vector<UINT> kDoubleClick = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
const std::vector<UINT> kRightClick = {WM_RBUTTONDOWN, WM_RBUTTONUP};

// The mouse messages the shell posts to the icon's callback for a Qt activation, in order.
// A StatusNotifierItem host has no double-click: its activation is the user's way to open.
std::vector<UINT> MouseMessagesFor(QSystemTrayIcon::ActivationReason reason, bool status_notifier_host)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick: return kDoubleClick;
    case QSystemTrayIcon::Context: return kRightClick;
    case QSystemTrayIcon::Trigger: return status_notifier_host ? kDoubleClick : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP};
    case QSystemTrayIcon::MiddleClick: return {WM_MBUTTONDOWN, WM_MBUTTONUP};
    default: return {};
    }
}

bool Same(const std::vector<fw::MenuEntry>& a, const std::vector<fw::MenuEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const fw::MenuEntry& x, const fw::MenuEntry& y) {
        return x.text == y.text && x.command == y.command && x.enabled == y.enabled && x.checked == y.checked &&
               Same(x.popup, y.popup);
    });
}

void PushMouse(InputQueue& inputs, HWND window, UINT id, std::vector<UINT> messages)
{
    inputs.push([window, id, messages = std::move(messages)] {
        for (UINT message : messages)
            fw::input::TrayMouse(window, id, message);
    });
}
}  // namespace

// The shell posts the mouse messages of the icon to its window's callback message.
TrayView::TrayView(const fw::TrayIcon& icon, InputQueue& inputs)
{
    m_icon = std::make_unique<QSystemTrayIcon>();
    HWND window = icon.window;
    const UINT id = icon.id;
    const bool status_notifier_host = TrayIsStatusNotifierHost();
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                     [window, id, &inputs, status_notifier_host](QSystemTrayIcon::ActivationReason reason) {
                         PushMouse(inputs, window, id, MouseMessagesFor(reason, status_notifier_host));
                     });
    if (status_notifier_host) {
        // The shell's menu opens on a right click: one asks it for the entries (and their
        // enabling) whenever the host opens the menu, and for the command the user chose.
        m_menu = std::make_unique<QMenu>();
        QObject::connect(m_menu.get(), &QMenu::aboutToShow, [window, id, &inputs] { PushMouse(inputs, window, id, kRightClick); });
        QObject::connect(m_menu.get(), &QMenu::triggered, [this, window, id, &inputs](QAction* action) {
            m_chosen = action->data().toUInt();
            PushMouse(inputs, window, id, kRightClick);
        });
        m_icon->setContextMenu(m_menu.get());
        // The host has the entries before the user first opens the menu.
        PushMouse(inputs, window, id, kRightClick);
    }
    // Without a tray the icon stays hidden; the program opens its window itself then.
    m_visible = QSystemTrayIcon::isSystemTrayAvailable();
    update(icon);
    if (m_visible)
        m_icon->show();
}

void TrayView::update(const fw::TrayIcon& icon)
{
    m_wanted_icon = icon.icon;
    m_wanted_tip = icon.tip;
    if (m_visible)
        show_wanted();
}

UINT TrayView::offer_menu(const std::vector<fw::MenuEntry>& entries)
{
    // Rebuilt only when it changed: the host names the items by ids Qt gives their actions.
    if (!Same(entries, m_offered)) {
        m_menu->clear();
        AddEntries(*m_menu, entries);
        m_offered = entries;
    }
    return std::exchange(m_chosen, 0);
}

QSystemTrayIcon& TrayView::icon() const
{
    show_wanted();
    return *m_icon;
}

void TrayView::show_wanted() const
{
    if (!m_shown_once || m_wanted_icon != m_shown_icon) {
        auto picture = m_pictures.find(m_wanted_icon);
        if (picture == m_pictures.end())
            picture = m_pictures.emplace(m_wanted_icon, ToIcon(m_wanted_icon)).first;
        m_icon->setIcon(picture->second);
        m_shown_icon = m_wanted_icon;
        ++m_icon_sets;
    }
    if (!m_shown_once || m_wanted_tip != m_shown_tip) {
        m_icon->setToolTip(QString::fromStdString(m_wanted_tip));
        m_shown_tip = m_wanted_tip;
        ++m_tip_sets;
    }
    m_shown_once = true;
}

}  // namespace qtview
