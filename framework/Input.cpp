/*
 * Feeds simulated user input to the framework's windows, message by message, as the platform's
 * input loop would. Most entry points first check that the named window exists and accepts input,
 * then build the messages and pass them through Deliver, which offers each one to
 * PreTranslateMessage before sending it. Any delivered message can run handlers that destroy
 * windows, so handles are looked up again with FromHandle between steps, and a sequence stops once
 * its window is gone. Mouse input goes to the capturing window if there is one; otherwise it goes
 * to the window named, handed up past windows that answer HTTRANSPARENT.
 */
#include "framework/Input.h"

#include <cctype>

#include "framework/ControlBehaviour.h"
#include "framework/KeyboardState.h"
#include "framework/TrayIcon.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"

namespace fw::input {

namespace {
// Packs a point into lParam as two signed 16-bit words, x low and y high; for example, (-3, 5)
// gives low word 0xFFFD and high word 5.
LPARAM PointParam(POINT p)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(static_cast<short>(p.x)), static_cast<WORD>(static_cast<short>(p.y))));
}

// Delivers an input message as the loop would: the windows it passes may translate it first.
void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // A true result means a window on the way consumed the message, such as a dialog's Tab or
    // Enter, so the target never gets it.
    if (!PreTranslateMessage(msg))
        SendMessage(window, message, wParam, lParam);
}

// The window that gets the mouse at the centre of `window`: statics that let the mouse
// through hand it to their parent.
Window* MouseTarget(Window* w)
{
    // Stops at a window without a parent, so a transparent top-level window still gets the mouse;
    // a null start returns null.
    while (w != nullptr && w->parent != nullptr && SendMessage(w->handle, WM_NCHITTEST, 0, 0) == HTTRANSPARENT)
        w = w->parent;
    return w;
}

Window* Accepting(HWND window)
{
    Window* w = FromHandle(window);
    return w != nullptr && w->accepts_input() ? w : nullptr;
}

bool Buttons(HWND window, std::initializer_list<UINT> messages)
{
    // Refusal is decided on the window named, not on the parent the mouse is handed to.
    Window* w = MouseTarget(Accepting(window));
    if (w == nullptr)
        return false;
    HWND target = w->handle;
    // The centre is in the target's own client coordinates; for example, an 80 by 24 window is
    // clicked at (40, 12).
    const POINT centre{w->rect.Width() / 2, w->rect.Height() / 2};
    // The pointer arrives once, before the button messages.
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELONG(static_cast<WORD>(HTCLIENT), static_cast<WORD>(WM_MOUSEMOVE)));
    for (UINT m : messages) {
        // Capture is read again for each message: a handler may take the capture on the press, and
        // the release then goes to the capturing window. If that window has gone, the call still
        // reports true because part of the click was delivered.
        HWND to = GetCapture() ? GetCapture() : target;
        if (FromHandle(to) == nullptr)
            return true;
        // Key state: MK_LBUTTON for a left press or double click, MK_RBUTTON for a right press,
        // and 0 for releases, because the button is no longer held.
        const UINT keys = (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) ? MK_LBUTTON : (m == WM_RBUTTONDOWN ? MK_RBUTTON : 0);
        Deliver(to, m, keys, PointParam(centre));
    }
    return true;
}
}  // namespace

bool Click(HWND window) { return Buttons(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}); }
// The platform reports the second press of a double click as WM_LBUTTONDBLCLK, so the sequence has
// two releases but only one WM_LBUTTONDOWN.
bool DoubleClick(HWND window) { return Buttons(window, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}); }
bool RightClick(HWND window) { return Buttons(window, {WM_RBUTTONDOWN, WM_RBUTTONUP}); }

bool MouseMove(HWND window, POINT point)
{
    // While the capture is held, the capturing window gets the move even if it is disabled;
    // otherwise the named window must accept input.
    Window* w = FromHandle(GetCapture() ? GetCapture() : window);
    if (w == nullptr || (GetCapture() == nullptr && !w->accepts_input()))
        return false;
    // A capturing window takes the move itself, with no hand-off to a parent.
    if (GetCapture() != w->handle)
        w = MouseTarget(w);
    if (GetCapture() == nullptr)
        SendMessage(w->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->handle), MAKELONG(static_cast<WORD>(HTCLIENT), static_cast<WORD>(WM_MOUSEMOVE)));
    // The WM_SETCURSOR handler may have destroyed the target.
    if (Window* still = FromHandle(w->handle))
        Deliver(still->handle, WM_MOUSEMOVE, 0, PointParam(point));
    return true;
}

namespace {
bool LeftButton(HWND window, UINT message, POINT point)
{
    Window* w = FromHandle(window);
    if (w == nullptr)
        return false;
    Window* to = FromHandle(GetCapture());
    if (to == nullptr) {
        to = MouseTarget(Accepting(window));
        if (to == nullptr)
            return false;
        SendMessage(to->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(to->handle), MAKELONG(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
    }
    const CRect from = w->screen_rect();
    const CRect into = to->screen_rect();
    // Moves the point from the named window's coordinates to the target's through their screen
    // rectangles; for example, (5, 5) with left edges at 100 and 90 becomes (15, 5).
    const POINT at{point.x + from.left - into.left, point.y + from.top - into.top};
    if (FromHandle(to->handle) != nullptr)
        Deliver(to->handle, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, PointParam(at));
    return true;
}
}  // namespace

bool LeftButtonDown(HWND window, POINT point) { return LeftButton(window, WM_LBUTTONDOWN, point); }
bool LeftButtonUp(HWND window, POINT point) { return LeftButton(window, WM_LBUTTONUP, point); }

bool Focus(HWND window)
{
    if (Accepting(window) == nullptr)
        return false;
    if (GetFocus() != window)
        SetFocus(window);
    return true;
}

bool TypeText(HWND window, std::string_view text)
{
    if (!Focus(window))
        return false;
    for (char ch : text) {
        // Each character is checked again, because a WM_CHAR handler may have destroyed the edit.
        if (FromHandle(window) == nullptr)
            return false;
        Deliver(window, WM_CHAR, static_cast<unsigned char>(ch), 1);
    }
    return true;
}

bool PressKey(HWND window, UINT virtual_key, unsigned modifiers)
{
    if (!Focus(window))
        return false;
    // The modifiers stay down until the call returns, so ModifierDown and GetKeyState report them
    // to every handler of these messages.
    const HeldModifiers held(modifiers);
    if (modifiers & kAlt) {
        // Bit 29 of a key message's data: Alt is down.
        constexpr LPARAM kAltDown = LPARAM{1} << 29;
        Deliver(window, WM_SYSKEYDOWN, virtual_key, 1 | kAltDown);
        // Virtual-key codes of letters equal their upper-case characters; the character is
        // lower-cased for WM_SYSCHAR.
        const bool letter = (virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9');
        if (letter && FromHandle(window))
            Deliver(window, WM_SYSCHAR, static_cast<WPARAM>(std::tolower(static_cast<int>(virtual_key))), 1 | kAltDown);
        if (FromHandle(window))
            Deliver(window, WM_SYSKEYUP, virtual_key, 1 | kAltDown);
        return true;
    }
    Deliver(window, WM_KEYDOWN, virtual_key, 1);
    // Only backspace also produces a character; other keys send only their down and up messages.
    if (virtual_key == VK_BACK && FromHandle(window))
        Deliver(window, WM_CHAR, '\b', 1);
    if (FromHandle(window))
        Deliver(window, WM_KEYUP, virtual_key, 1);
    return true;
}

bool ClearText(HWND window)
{
    Window* w = Accepting(window);
    if (w == nullptr)
        return false;
    // Sends one backspace per character the text held on entry, for example three for "abc", and
    // stops early if the edit is destroyed.
    for (std::size_t n = w->text.size(); n > 0 && FromHandle(window); --n)
        PressKey(window, VK_BACK);
    return true;
}

bool SelectText(HWND window, int start, int end)
{
    if (!Focus(window))
        return false;
    if (Window* w = FromHandle(window))
        SelectFieldText(w, start, end);
    return true;
}

bool ReplaceSelection(HWND window, std::string_view text)
{
    if (!Focus(window))
        return false;
    if (Window* w = FromHandle(window))
        ReplaceFieldSelection(w, text);
    return true;
}

bool SelectComboItem(HWND combo, int index)
{
    Window* w = Accepting(combo);
    if (w == nullptr || w->kind != WindowKind::ComboBox || index < 0 || index >= static_cast<int>(w->items.size()))
        return false;
    // The result is not needed: the combo box was just found to accept input.
    Focus(combo);
    if (Window* still = FromHandle(combo))
        PickComboItem(still, index);
    return true;
}

namespace {
Window* AcceptingList(HWND list)
{
    Window* w = Accepting(list);
    return w != nullptr && w->kind == WindowKind::ListView ? w : nullptr;
}
}  // namespace

bool ClickListRow(HWND list, int row)
{
    Window* w = AcceptingList(list);
    if (w == nullptr)
        return false;
    fw::ClickListRow(w, row);
    return true;
}

bool DoubleClickListRow(HWND list, int row)
{
    if (!ClickListRow(list, row))
        return false;
    return SecondClickListRow(list, row);
}

bool SecondClickListRow(HWND list, int row)
{
    Window* w = AcceptingList(list);
    if (w == nullptr)
        return false;
    fw::SecondClickListRow(w, row);
    return true;
}

bool SelectTab(HWND sheet, int index)
{
    Window* s = Accepting(sheet);
    // The sheet must accept input, and its tab strip is found as its child with
    // AFX_IDC_TAB_CONTROL.
    Window* tab = s ? FromHandle(GetDlgItem(sheet, static_cast<int>(AFX_IDC_TAB_CONTROL))) : nullptr;
    if (tab == nullptr || index < 0 || index >= static_cast<int>(tab->items.size()))
        return false;
    NMHDR header;
    header.code = TCN_SELCHANGING;
    // A nonzero reply to TCN_SELCHANGING vetoes the change; the call still returns true, and the
    // selection stays as it was.
    if (NotifyParent(tab, header) != 0)
        return true;
    // The new index is set before TCN_SELCHANGE, so its handlers read the new page.
    tab->cur_sel = index;
    header.code = TCN_SELCHANGE;
    NotifyParent(tab, header);
    return true;
}

bool CloseBox(HWND window)
{
    Window* w = Accepting(window);
    if (w == nullptr || w->parent != nullptr || (w->style & WS_SYSMENU) == 0)
        return false;
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

bool TrayMouse(HWND window, UINT id, UINT mouse_message)
{
    const TrayIcon* icon = FindTrayIcon(window, id);
    if (icon == nullptr || icon->callback_message == 0)
        return false;
    // The message is posted, not sent, with the icon's id in wParam and the mouse message in
    // lParam, so it waits in the queue like the shell's.
    return PostMessage(window, icon->callback_message, id, static_cast<LPARAM>(mouse_message)) != FALSE;
}

}  // namespace fw::input
