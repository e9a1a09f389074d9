/*
 * Drives the device manager's windows offscreen and saves them as PNG pictures, sitting between
 * the program's event loop and the Qt presenter it forwards to. Each time the loop idles,
 * wait_for_events may take one step of a small state machine, at most one per kTickMs: wait for
 * the device sheet, save its General page, switch tab, save the version page, click the status
 * button, wait for the status sheet, save both its pages, then close the sheets. Each step only
 * posts messages or selects tabs, so the windows react in the loop before the next step. give_up
 * ends early, marks the run failed and closes what is open.
 */
#include "apps/zephra-devmgr/DevMgrSnapshot.h"

#include <algorithm>

#include "framework/Input.h"
#include "framework/WinUser.h"
#include "framework/Window.h"
#include "platform/Time.h"
#include "qtview/QtPresenter.h"
#include "qtview/Snapshot.h"

namespace devmgr {

namespace {

// A little more than the pages' one-second ticks.
constexpr std::uint64_t kTickMs = 1100;
// How long a window may take to open before the snapshot gives up.
constexpr std::uint64_t kOpenTimeoutMs = 10000;
constexpr int kStatusButton = 1399;
constexpr int kVersionTab = 1;
constexpr int kStatisticsTab = 1;

// The visible property sheet opened last other than `except`.
HWND OpenSheetOtherThan(HWND except)
{
    // Keeps overwriting found, so the last match in fw::TopLevelWindows order is returned; nullptr
    // when no visible sheet other than except exists.
    HWND found = nullptr;
    for (fw::Window* w : fw::TopLevelWindows())
        if (w->kind == fw::WindowKind::PropertySheet && w->visible() && w->handle != except)
            found = w->handle;
    return found;
}

HWND ActivePage(HWND sheet)
{
    fw::Window* w = fw::FromHandle(sheet);
    if (w == nullptr)
        return nullptr;
    // The first visible dialog child is taken as the shown page; nullptr when the handle no longer
    // names a window or no page is visible.
    for (fw::Window* child : w->children)
        if (child->kind == fw::WindowKind::Dialog && child->visible())
            return child->handle;
    return nullptr;
}

}  // namespace

DevMgrSnapshot::DevMgrSnapshot(qtview::QtPresenter& desktop, std::string folder)
    : ForwardingPresenter(desktop), m_desktop(desktop), m_folder(std::move(folder))
{
}

void DevMgrSnapshot::wait_for_events(std::uint64_t deadline_ms)
{
    // Once Done, it only forwards the wait, so the loop runs on until the posted closes end the
    // program.
    if (m_step != Step::Done) {
        const std::uint64_t now = GetTickCount64();
        // Zero marks the first call: the first step falls one tick later and the open timeout
        // counts from now; a first call at 5000 ms schedules the step at 6100 and the give-up at
        // 15000.
        if (m_next_ms == 0) {
            m_next_ms = now + kTickMs;
            m_deadline_ms = now + kOpenTimeoutMs;
        }
        // A due step is taken instead of waiting, and the call returns at once so the loop handles
        // what the step posted before the next call.
        if (m_next_ms <= now) {
            take_step(now);
            return;
        }
        // Otherwise the wait ends no later than the next step, so the sequence keeps its pace even
        // when the loop's own deadline is far off.
        deadline_ms = std::min(deadline_ms, m_next_ms);
    }
    wait_in_virtual_time(deadline_ms);
}

void DevMgrSnapshot::take_step(std::uint64_t now)
{
    // Rescheduled before the step runs, so a step that returns early while awaiting a window is
    // retried one tick later.
    m_next_ms = now + kTickMs;
    switch (m_step) {
    case Step::DeviceSheet:
        // Stays at this step until a visible property sheet exists; after kOpenTimeoutMs without
        // one it gives up.
        if (!await_sheet(m_device, nullptr, now))
            return;
        save(m_device, "general");
        fw::input::SelectTab(m_device, kVersionTab);
        m_step = Step::VersionPage;
        return;
    case Step::VersionPage: {
        save(m_device, "version");
        HWND page = ActivePage(m_device);
        // The control is looked up on the page that is visible after the tab switch; with no
        // visible page or no such control the snapshot stops.
        HWND button = page ? ::GetDlgItem(page, kStatusButton) : nullptr;
        if (button == nullptr) {
            give_up();
            return;
        }
        // Posted, so that the status sheet's modal loop runs from the loop, not from here.
        ::PostMessage(page, WM_COMMAND, MAKELONG(static_cast<WORD>(kStatusButton), static_cast<WORD>(BN_CLICKED)),
                      reinterpret_cast<LPARAM>(button));
        // The status sheet gets its own full timeout, counted from the click.
        m_deadline_ms = now + kOpenTimeoutMs;
        m_step = Step::StatusSheet;
        return;
    }
    case Step::StatusSheet:
        // m_device is excluded so the device sheet, still open, is not taken for the status sheet.
        if (!await_sheet(m_status, m_device, now))
            return;
        save(m_status, "status-connection-status");
        fw::input::SelectTab(m_status, kStatisticsTab);
        m_step = Step::StatisticsPage;
        return;
    case Step::StatisticsPage:
        save(m_status, "status-statistics");
        ::PostMessage(m_status, WM_CLOSE, 0, 0);
        m_step = Step::Close;
        return;
    case Step::Close:
        ::PostMessage(m_device, WM_CLOSE, 0, 0);
        m_step = Step::Done;
        return;
    case Step::Done: return;
    }
}

bool DevMgrSnapshot::await_sheet(HWND& sheet, HWND except, std::uint64_t now)
{
    sheet = OpenSheetOtherThan(except);
    // A missing sheet before the deadline just means another try next tick; only after it does the
    // run fail.
    if (sheet == nullptr && now >= m_deadline_ms)
        give_up();
    return sheet != nullptr;
}

void DevMgrSnapshot::save(HWND sheet, const std::string& name)
{
    const std::string path = m_folder + "/" + name + ".png";
    // A failed save marks the run failed but does not stop the sequence, so later pictures are
    // still attempted.
    if (qtview::SaveWindowSnapshot(m_desktop, sheet, QString::fromStdString(path)))
        m_written.push_back(path);
    else
        m_succeeded = false;
}

void DevMgrSnapshot::give_up()
{
    m_succeeded = false;
    m_step = Step::Done;
    // Only handles that were found and still name windows are closed, the status sheet before the
    // device sheet.
    for (HWND sheet : {m_status, m_device})
        if (sheet != nullptr && ::IsWindow(sheet))
            ::PostMessage(sheet, WM_CLOSE, 0, 0);
}

}  // namespace devmgr
