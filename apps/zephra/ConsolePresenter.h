#pragma once
// The headless display: the tray icon as a line on the output whenever its picture or tip
// changes, message boxes on the error stream (answered OK), no menus. Idle time is spent
// asleep on the platform's clock.

#include <string>

#include "framework/SilentPresenter.h"
#include "common/MessageSink.h"

namespace zephra_app {

class ConsolePresenter final : public SilentPresenter {
public:
    ConsolePresenter(machine::MessageSink& out, machine::MessageSink& err) : m_out(out), m_err(err) {}

    void tray_icon_changed(fw::TrayChange change, const fw::TrayIcon& icon) override;
    int message_box(const fw::MessageBoxRequest& request) override;
    void wait_for_events(std::uint64_t deadline_ms) override;

private:
    machine::MessageSink& m_out;
    machine::MessageSink& m_err;
    std::string m_lastLine;
};

}  // namespace zephra_app
