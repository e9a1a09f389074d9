// What each kind of window does with a message that nothing else handled.
#include <algorithm>

#include "framework/ControlBehaviour.h"
#include "framework/DialogNavigation.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"

namespace fw {

namespace {
// The low four style bits select the button type, which PressButton compares against BS_ values.
constexpr DWORD kButtonTypeMask = 0x000F;

// Edits and combo boxes always tell their parent about focus changes, buttons tell it only with
// BS_NOTIFY, and list views send an NMHDR with NM_SETFOCUS or NM_KILLFOCUS; every other kind stays
// silent.
void NotifyFocus(Window* w, bool gained)
{
    switch (w->kind) {
    case WindowKind::Edit: NotifyParent(w, gained ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case WindowKind::ComboBox: NotifyParent(w, gained ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
    case WindowKind::Button:
        if (w->style & BS_NOTIFY)
            NotifyParent(w, gained ? BN_SETFOCUS : BN_KILLFOCUS);
        break;
    case WindowKind::ListView: {
        NMHDR header;
        header.code = gained ? NM_SETFOCUS : NM_KILLFOCUS;
        NotifyParent(w, header);
        break;
    }
    default: break;
    }
}

// Statics, dialogs and tab controls are left out, so clicking one of them leaves the focus where
// it was.
bool TakesFocusOnClick(const Window* w)
{
    return w->kind == WindowKind::Button || w->kind == WindowKind::Edit || w->kind == WindowKind::ComboBox ||
           w->kind == WindowKind::ListView;
}
}  // namespace

// Group boxes ignore presses entirely. Every other button type, including push buttons and a radio
// button that is already checked, still sends BN_CLICKED.
void PressButton(Window* w)
{
    const DWORD type = w->style & kButtonTypeMask;
    if (type == BS_GROUPBOX)
        return;
    if (type == BS_AUTOCHECKBOX) {
        // Any state other than checked becomes checked, so an indeterminate box turns checked on
        // the first press.
        w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Notify(w, Change::Check);
    } else if (type == BS_AUTORADIOBUTTON && w->check != BST_CHECKED) {
        w->check = BST_CHECKED;
        Notify(w, Change::Check);
    }
    NotifyParent(w, BN_CLICKED);
}

LRESULT DefaultProcedure(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // A top-level dialog closes through IDCANCEL so that its cancel handling runs. A child
        // dialog or any other window is destroyed outright.
        if (w->kind == WindowKind::Dialog && !w->is_child())
            SendMessage(w->handle, WM_COMMAND, IDCANCEL, 0);
        else
            DestroyWindow(w->handle);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are masked off before comparing with SC_CLOSE, so any value
        // in that command's group closes the window.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(w->handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_NCHITTEST:
        // A static without SS_NOTIFY reports HTTRANSPARENT, so it is invisible to hit testing.
        if (w->kind == WindowKind::Static && (w->style & SS_NOTIFY) == 0)
            return HTTRANSPARENT;
        return HTCLIENT;
    case WM_SETCURSOR:
        // The request climbs the parent chain, and only the top window, which has no parent,
        // answers FALSE.
        if (w->parent != nullptr)
            return SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam);
        return FALSE;
    case WM_LBUTTONDOWN:
        // Focus is set only when the window does not already have it, which avoids sending a
        // second round of focus notices.
        if (TakesFocusOnClick(w) && GetFocus() != w->handle)
            SetFocus(w->handle);
        return 0;
    case WM_LBUTTONUP:
        if (w->kind == WindowKind::Button)
            PressButton(w);
        else if (w->kind == WindowKind::Static && (w->style & SS_NOTIFY))
            NotifyParent(w, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (w->kind == WindowKind::Button)
            PressButton(w);
        else if (w->kind == WindowKind::Static && (w->style & SS_NOTIFY))
            NotifyParent(w, STN_DBLCLK);
        return 0;
    // Space presses a button, and a list view gets every key. A tab control steps its parent's
    // sheet page on Left and Right. A combo box steps its selection on Up and Down, or on any key
    // if it is a drop-down list. The remaining edit and drop-down combo keys move the caret; for
    // example, Home in a drop-down combo reaches PressFieldKey.
    case WM_KEYDOWN:
        if (w->kind == WindowKind::Button && wParam == VK_SPACE)
            PressButton(w);
        else if (w->kind == WindowKind::ListView)
            MoveListSelection(w, static_cast<UINT>(wParam));
        else if (w->kind == WindowKind::TabControl && w->parent != nullptr && (wParam == VK_LEFT || wParam == VK_RIGHT))
            StepSheetPage(w->parent, wParam == VK_LEFT ? -1 : 1);
        else if (w->kind == WindowKind::ComboBox && (wParam == VK_UP || wParam == VK_DOWN || (w->style & 0x3) == CBS_DROPDOWNLIST))
            StepComboSelection(w, static_cast<UINT>(wParam));
        else if (w->kind == WindowKind::Edit || w->kind == WindowKind::ComboBox)
            PressFieldKey(w, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        if (w->kind == WindowKind::Edit || w->kind == WindowKind::ComboBox)
            TypeIntoField(w, static_cast<char>(wParam));
        return 0;
    case EM_GETSEL:
        if (w->kind != WindowKind::Edit)
            return 0;
        // The selection is reported ordered, with the start in the low word and the end in the
        // high word, each cut to 16 bits. A selection of 5 to 2 returns MAKELONG(2, 5), which is
        // 0x00050002.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min(w->sel_start, w->sel_end)),
                                             static_cast<WORD>(std::max(w->sel_start, w->sel_end))));
    case EM_SETSEL:
        if (w->kind == WindowKind::Edit)
            SelectFieldText(w, static_cast<int>(static_cast<LONG_PTR>(wParam)), static_cast<int>(lParam));
        return 0;
    case EM_REPLACESEL:
        if (w->kind == WindowKind::Edit)
            ReplaceFieldSelection(w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return 0;
    case WM_SETFOCUS:
        NotifyFocus(w, true);
        return 0;
    case WM_KILLFOCUS:
        NotifyFocus(w, false);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing anything.
        return 1;
    case WM_INITDIALOG:
        return TRUE;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_SETFONT:
        // Only the handle is stored; the redraw flag in lParam is not read.
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_SETTEXT:
        return SetWindowText(w->handle, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return GetWindowText(w->handle, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    default:
        // Any message not handled here returns zero.
        return 0;
    }
}

}  // namespace fw
