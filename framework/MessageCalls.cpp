// Sending, posting and dispatching messages; timers; focus, capture and the foreground window.
#include "framework/MessageLoop.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"
#include "platform/Time.h"

using fw::Window;

namespace {
// These hold handles rather than pointers; each getter checks FromHandle, so a destroyed window
// reads as null.
HWND g_focus = nullptr;
HWND g_capture = nullptr;
HWND g_foreground = nullptr;
}  // namespace

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = fw::FromHandle(handle);
    // Runs the procedure at once and returns its result; an unknown handle gives 0.
    return w ? fw::CallProcedure(w, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null handle is accepted and queued with no window; only a handle of a destroyed window is
    // refused.
    if (handle != nullptr && fw::FromHandle(handle) == nullptr)
        return FALSE;
    MSG msg;
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    fw::MessageLoop::instance().post(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) { fw::MessageLoop::instance().post_quit(exitCode); }

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) { return fw::MessageLoop::instance().get(*msg) ? TRUE : FALSE; }

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeFlags)
{
    return fw::MessageLoop::instance().peek(*msg, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    Window* w = fw::FromHandle(msg->hwnd);
    if (w == nullptr)
        return 0;
    if (msg->message == WM_PAINT) {
        // Several queued paint messages cost one paint, because the flag is cleared after the
        // first.
        if (!w->needs_paint)
            return 0;
        const LRESULT result = fw::CallProcedure(w, WM_PAINT, 0, 0);
        // The window may have been destroyed while painting; otherwise its invalid area is cleared
        // only after the procedure returns, and observers are told.
        if (Window* still = fw::FromHandle(msg->hwnd)) {
            still->needs_paint = false;
            still->invalid.clear();
            fw::Notify(still, fw::Change::Invalidated);
        }
        return result;
    }
    return fw::CallProcedure(w, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapseMs, void*)
{
    if (handle != nullptr && fw::FromHandle(handle) == nullptr)
        return 0;
    return fw::MessageLoop::instance().timers().set(handle, id, elapseMs, GetTickCount64());
}

BOOL KillTimer(HWND handle, UINT_PTR id) { return fw::MessageLoop::instance().timers().kill(handle, id) ? TRUE : FALSE; }

HWND SetFocus(HWND handle)
{
    if (handle != nullptr && fw::FromHandle(handle) == nullptr)
        return nullptr;
    HWND before = g_focus;
    // Focusing the window that already has the focus sends no messages.
    if (before == handle)
        return before;
    // The focus is stored before WM_KILLFOCUS, so GetFocus in that handler already returns the new
    // window.
    g_focus = handle;
    if (fw::FromHandle(before))
        SendMessage(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    // If the kill-focus handler moved the focus elsewhere, WM_SETFOCUS to the old target is
    // skipped.
    if (g_focus == handle && handle != nullptr)
        SendMessage(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
    if (fw::Presenter* p = fw::CurrentPresenter())
        p->focus_changed(g_focus);
    // The previous window is returned only if it still exists.
    return fw::FromHandle(before) ? before : nullptr;
}

HWND GetFocus() { return fw::FromHandle(g_focus) ? g_focus : nullptr; }

HWND SetCapture(HWND handle)
{
    HWND before = GetCapture();
    // Capturing an unknown handle clears the capture.
    g_capture = fw::FromHandle(handle) ? handle : nullptr;
    return before;
}

BOOL ReleaseCapture()
{
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return fw::FromHandle(g_capture) ? g_capture : nullptr; }

BOOL SetForegroundWindow(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    // The foreground is always the top-level ancestor; for example, passing a dialog's button
    // makes the dialog foreground.
    g_foreground = w->top_level()->handle;
    if (fw::Presenter* p = fw::CurrentPresenter())
        p->foreground_changed(g_foreground);
    return TRUE;
}

HWND GetForegroundWindow() { return fw::FromHandle(g_foreground) ? g_foreground : nullptr; }
