// Window attributes: text, enable and show state, ids, styles, rectangles, placement.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/ControlBehaviour.h"
#include "framework/MessageLoop.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"
#include "framework/gdi/DeviceContext.h"

using fw::Change;
using fw::Window;

namespace {
// Copies at most size - 1 bytes and always ends the buffer with a zero; a null buffer or a size of
// zero or less copies nothing. For "hello" and size 4 the buffer holds "hel" and 3 is returned.
int CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
}  // namespace

BOOL SetWindowText(HWND handle, LPCSTR text)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    std::string value = text ? text : "";
    // For a drop-down list, whose low two style bits equal CBS_DROPDOWNLIST, the text picks the
    // first item equal to it; with no such item nothing changes and the call returns FALSE.
    if (w->kind == fw::WindowKind::ComboBox && (w->style & 0x3) == CBS_DROPDOWNLIST) {
        auto it = std::find(w->items.begin(), w->items.end(), value);
        if (it == w->items.end())
            return FALSE;
        w->cur_sel = static_cast<int>(it - w->items.begin());
        fw::Notify(w, Change::Selection);
        return TRUE;
    }
    // Setting the same text again returns TRUE without moving the caret or telling the presenter.
    if (w->text == value)
        return TRUE;
    w->text = std::move(value);
    fw::PlaceCaretAtEnd(w);
    fw::Notify(w, Change::Text);
    return TRUE;
}

int GetWindowText(HWND handle, LPSTR buffer, int size)
{
    Window* w = fw::FromHandle(handle);
    // TextOf is read rather than text, so a drop-down list reports its selected item.
    return w ? CopyText(fw::TextOf(w), buffer, size) : 0;
}

int GetWindowTextLength(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    return w ? static_cast<int>(fw::TextOf(w).size()) : 0;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    const BOOL was_disabled = !w->enabled();
    // The result is the earlier disabled state, not success: enabling an enabled window returns
    // FALSE at once, with no WM_ENABLE and no notification.
    if (was_disabled == !enable)
        return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // The focus is taken from a window being disabled before its procedure hears of the
        // change.
        if (GetFocus() == handle)
            SetFocus(nullptr);
    }
    // The procedure sees WM_ENABLE with the style already changed, and the presenter is told after
    // it.
    fw::CallProcedure(w, WM_ENABLE, static_cast<WPARAM>(enable != FALSE), 0);
    fw::Notify(w, Change::Enabled);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    return w && w->enabled();
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    const BOOL was_visible = w->visible();
    const bool show = command != SW_HIDE;
    // The command is kept even when visibility stays the same: SW_SHOWMINIMIZED on a visible
    // window changes only show_command, which GetWindowPlacement reports.
    w->show_command = command;
    if (show == static_cast<bool>(was_visible))
        return was_visible;
    if (show) {
        w->style |= WS_VISIBLE;
    } else {
        w->style &= ~WS_VISIBLE;
        if (HWND focus = GetFocus()) {
            // Walks from the focused window up through its parents, so hiding that window or any
            // ancestor of it clears the focus.
            for (Window* f = fw::FromHandle(focus); f != nullptr; f = f->parent)
                if (f == w) {
                    SetFocus(nullptr);
                    break;
                }
        }
    }
    fw::CallProcedure(w, WM_SHOWWINDOW, static_cast<WPARAM>(show), 0);
    fw::Notify(w, Change::Shown);
    return was_visible;
}

BOOL IsWindowVisible(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    // A window counts as visible only when it and each parent carry WS_VISIBLE; owners are not
    // checked.
    for (; w != nullptr; w = w->parent)
        if (!w->visible())
            return FALSE;
    return TRUE;
}

HWND GetParent(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return nullptr;
    // A child answers with its parent, a top-level window with its owner, and otherwise the result
    // is null.
    if (w->parent)
        return w->parent->handle;
    return w->owner ? w->owner->handle : nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = fw::FromHandle(dialog);
    if (w == nullptr)
        return nullptr;
    // Only direct children are searched, in creation order, and the first with the id wins.
    for (Window* child : w->children)
        if (child->id == id)
            return child->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    return w ? w->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // Signed output reinterprets the value as int, so a value above INT_MAX prints as negative.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    Window* w = fw::FromHandle(GetDlgItem(dialog, id));
    if (w == nullptr)
        return 0;
    const std::string text = fw::TextOf(w);
    const char* begin = text.c_str();
    // Spaces are allowed around the number; any other trailing character fails the parse, as in
    // "4x", while " 42 " gives 42.
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    while (end && *end == ' ')
        ++end;
    // Empty text, a partial parse, overflow or an out-of-range value fails with 0. Unsigned
    // accepts 0 to 0xFFFFFFFF and signed the 32-bit int range; a signed -1 comes back as UINT's
    // maximum.
    if (end == begin || *end != '\0' || errno != 0 || (!isSigned && (value < 0 || value > 0xFFFFFFFFLL)) ||
        (isSigned && (value < INT32_MIN || value > INT32_MAX)))
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    Window* w = fw::FromHandle(GetDlgItem(dialog, id));
    if (w == nullptr)
        return FALSE;
    // Any value is stored as given; the presenter hears only of a real change, yet the call
    // succeeds either way.
    if (w->check != static_cast<int>(check)) {
        w->check = static_cast<int>(check);
        fw::Notify(w, Change::Check);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    Window* w = fw::FromHandle(GetDlgItem(dialog, id));
    return w ? static_cast<UINT>(w->check) : 0;
}

LONG_PTR GetWindowLongPtr(HWND handle, int index)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ex_style);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->user_data;
    case DWLP_MSGRESULT: return w->dialog_result;
    case DWLP_USER: return w->dialog_user;
    // An unknown index reads as 0, the same as a window that does not exist.
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND handle, int index, LONG_PTR value)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return 0;
    // The old value is read first so the call can return it.
    const LONG_PTR before = GetWindowLongPtr(handle, index);
    switch (index) {
    case GWL_STYLE: {
        const DWORD old_style = w->style;
        w->style = static_cast<DWORD>(value);
        // Only flipped visible, disabled and, for an edit, read-only bits reach the presenter;
        // unlike ShowWindow and EnableWindow, no WM_SHOWWINDOW or WM_ENABLE is sent and the focus
        // is left alone.
        if ((old_style ^ w->style) & WS_VISIBLE)
            fw::Notify(w, Change::Shown);
        if ((old_style ^ w->style) & WS_DISABLED)
            fw::Notify(w, Change::Enabled);
        if (w->kind == fw::WindowKind::Edit && ((old_style ^ w->style) & ES_READONLY))
            fw::Notify(w, Change::ReadOnly);
        break;
    }
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    case GWLP_ID: w->id = static_cast<int>(value); break;
    case GWLP_USERDATA: w->user_data = value; break;
    case DWLP_MSGRESULT: w->dialog_result = value; break;
    case DWLP_USER: w->dialog_user = value; break;
    default: break;
    }
    return before;
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = w->screen_rect();
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = w->client_rect();
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    const CRect before = w->rect;
    w->rect = CRect(x, y, x + width, y + height);
    // An unchanged rectangle does nothing, not even the repaint asked for.
    if (before == w->rect)
        return TRUE;
    fw::Notify(w, Change::Rect);
    // A pure move sends no WM_SIZE; on a resize, lParam packs width in the low word and height in
    // the high word, each cut to 16 bits.
    if (before.Width() != width || before.Height() != height)
        fw::CallProcedure(w, WM_SIZE, SIZE_RESTORED, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height))));
    if (repaint)
        InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || point == nullptr)
        return FALSE;
    const CRect r = w->screen_rect();
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || point == nullptr)
        return FALSE;
    const CRect r = w->screen_rect();
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || placement == nullptr)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // Only minimized is told apart: every other last command, maximized ones included, reads as
    // SW_SHOWNORMAL, and no minimized or maximized position is kept.
    placement->showCmd = static_cast<UINT>(w->show_command == SW_SHOWMINIMIZED ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr || placement == nullptr)
        return FALSE;
    const CRect r(placement->rcNormalPosition);
    MoveWindow(handle, r.left, r.top, r.Width(), r.Height(), TRUE);
    // A hidden window given SW_SHOWNORMAL stays hidden, so restoring a placement saved while
    // hidden moves the window without showing it.
    if (w->visible() || placement->showCmd != SW_SHOWNORMAL)
        ShowWindow(handle, static_cast<int>(placement->showCmd));
    return TRUE;
}

namespace {
// An update region with more parts than this is collapsed to one bounding rectangle.
constexpr std::size_t kUpdateParts = 8;
}

BOOL InvalidateRect(HWND handle, LPCRECT rect, BOOL)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    // Only generic and frame windows keep an update region and get a queued WM_PAINT; other kinds
    // only tell the presenter. The erase flag is ignored.
    if (w->kind == fw::WindowKind::Generic || w->kind == fw::WindowKind::Frame) {
        w->needs_paint = true;
        w->invalid.push_back(rect != nullptr ? CRect(rect) : w->client_rect());
        // A region of many parts is kept as its bounds.
        if (w->invalid.size() > kUpdateParts) {
            CRect bounds;
            for (const CRect& r : w->invalid)
                bounds.UnionRect(bounds, r);
            // A ninth part collapses the list to one rectangle, so after this call it never holds
            // more than eight.
            w->invalid = {bounds};
        }
        // The loop keeps each window once, so many invalidations still give one WM_PAINT.
        fw::MessageLoop::instance().invalidate(handle);
    } else {
        fw::Notify(w, Change::Invalidated);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    if (w->needs_paint) {
        // The procedure paints at once; the region is cleared only after it returns, so the
        // handler can still read it.
        fw::CallProcedure(w, WM_PAINT, 0, 0);
        w->needs_paint = false;
        w->invalid.clear();
        fw::Notify(w, Change::Invalidated);
    }
    return TRUE;
}

BOOL ScrollWindow(HWND handle, int dx, int dy, LPCRECT rect, LPCRECT clip)
{
    Window* w = fw::FromHandle(handle);
    if (w == nullptr)
        return FALSE;
    const CRect client = w->client_rect();
    CRect area = rect != nullptr ? CRect(rect) : client;
    if (clip != nullptr)
        area.IntersectRect(area, *clip);
    // The area is rect, cut to clip and then to the client area.
    area.IntersectRect(area, client);
    // The raster holds the window at the screen's density: the move is in its pixels.
    const int scale = gdi::ScreenScale();
    // A raster not yet painted at the window's size has nothing to move: all of it is painted.
    if (w->raster.Width() != client.Width() * scale || w->raster.Height() != client.Height() * scale) {
        InvalidateRect(handle, nullptr, TRUE);
        return TRUE;
    }
    if (area.IsRectEmpty())
        return TRUE;
    // Each row of the area takes the part of its source row that lies in the area; rows are
    // moved in the order that reads each before it is written.
    gdi::Raster& raster = w->raster;
    const int left = area.left * scale, right = area.right * scale;
    const int top = area.top * scale, bottom = area.bottom * scale;
    const int move_x = dx * scale, move_y = dy * scale;
    // Destination columns are the area shifted by move_x and cut back to it: with the area at
    // device columns 0 to 100 and move_x 20 they are 20 to 100, read from 0 to 80.
    const int to_left = std::max(left, left + move_x);
    const int to_right = std::min(right, right + move_x);
    const auto move_row = [&](int y) {
        const int from_y = y - move_y;
        // A row whose source lies outside the area keeps its old pixels; the uncovered strips
        // invalidated below cover it.
        if (from_y < top || from_y >= bottom || to_right <= to_left)
            return;
        const gdi::Pixel* from = raster.Row(from_y) + (to_left - move_x);
        // memmove is used because a row's source and destination overlap when the move is
        // horizontal.
        std::memmove(raster.Row(y) + to_left, from, static_cast<std::size_t>(to_right - to_left) * sizeof(gdi::Pixel));
    };
    // Moving down goes bottom-up so no row is overwritten before it has been read; moving up or
    // not at all goes top-down.
    if (move_y > 0)
        for (int y = bottom - 1; y >= top; --y)
            move_row(y);
    else
        for (int y = top; y < bottom; ++y)
            move_row(y);
    w->scroll = {dx, dy, area};
    fw::Notify(w, Change::Scrolled);
    // What the move uncovered is to be painted; a pending update moves with the pixels.
    std::vector<CRect> moved;
    for (CRect r : w->invalid) {
        r.OffsetRect(dx, dy);
        moved.push_back(r);
    }
    // Moved copies are added beside the originals, so the region covers both where the update was
    // and where its pixels went.
    w->invalid.insert(w->invalid.end(), moved.begin(), moved.end());
    CRect uncovered;
    // The strip the move leaves behind, in window units: for an area of (0,0,100,50), dx 10
    // invalidates (0,0,10,50) and dx -10 invalidates (90,0,100,50).
    if (dx != 0 && uncovered.IntersectRect(area, dx > 0 ? CRect(area.left, area.top, area.left + dx, area.bottom)
                                                        : CRect(area.right + dx, area.top, area.right, area.bottom)))
        InvalidateRect(handle, uncovered, TRUE);
    if (dy != 0 && uncovered.IntersectRect(area, dy > 0 ? CRect(area.left, area.top, area.right, area.top + dy)
                                                        : CRect(area.left, area.bottom + dy, area.right, area.bottom)))
        InvalidateRect(handle, uncovered, TRUE);
    return TRUE;
}
