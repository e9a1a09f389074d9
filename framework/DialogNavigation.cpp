#include "framework/DialogNavigation.h"

#include <algorithm>
#include <cctype>

#include "framework/ControlBehaviour.h"
#include "framework/Input.h"
#include "framework/KeyboardState.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"

namespace fw {

namespace {
constexpr DWORD kButtonTypeMask = 0x000F;

bool IsPage(const Window* w) { return w->kind == WindowKind::Dialog && w->is_child(); }

void Collect(const Window* parent, std::vector<Window*>& out)
{
    for (Window* child : parent->children) {
        if (!child->visible() || IsPage(child))
            continue;
        out.push_back(child);
        // A sheet's page follows its tab strip, as the sheet places it.
        if (child->kind == WindowKind::TabControl)
            for (Window* page : parent->children)
                if (IsPage(page) && page->visible())
                    Collect(page, out);
    }
}

bool IsTabStop(const Window* w) { return (w->style & WS_TABSTOP) != 0 && w->accepts_input(); }

bool IsPushButton(const Window* w)
{
    const DWORD type = w->style & kButtonTypeMask;
    return w->kind == WindowKind::Button && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

Window* TopDialog(HWND handle)
{
    Window* w = FromHandle(handle);
    if (w == nullptr)
        return nullptr;
    Window* top = w->top_level();
    return top != nullptr && (top->kind == WindowKind::Dialog || top->kind == WindowKind::PropertySheet) ? top : nullptr;
}

// Focus comes to an edit by the keyboard with its whole text selected.
void FocusByKeyboard(Window* w)
{
    HWND handle = w->handle;
    SetFocus(handle);
    if (Window* still = FromHandle(handle); still != nullptr && still->kind == WindowKind::Edit)
        SelectFieldText(still, 0, -1);
}

void Tab(Window* top, bool backwards)
{
    const std::vector<Window*> controls = DialogControls(top);
    const int count = static_cast<int>(controls.size());
    if (count == 0)
        return;
    const auto focused = std::find(controls.begin(), controls.end(), FromHandle(GetFocus()));
    int at = focused == controls.end() ? (backwards ? 0 : count - 1) : static_cast<int>(focused - controls.begin());
    for (int n = 0; n < count; ++n) {
        at = (at + (backwards ? count - 1 : 1)) % count;
        if (IsTabStop(controls[static_cast<std::size_t>(at)])) {
            FocusByKeyboard(controls[static_cast<std::size_t>(at)]);
            return;
        }
    }
}

// The letter after a single '&' of a caption, 0 when it has none.
char Mnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

bool HasMnemonicCaption(const Window* w)
{
    return w->kind == WindowKind::Button || (w->kind == WindowKind::Static && (w->style & SS_NOTIFY) == 0);
}

// A button's letter presses it (a check box also takes the focus); a label's letter (a
// static's or a group box's) moves the focus to the next tab stop after it.
bool PressMnemonic(Window* top, char letter)
{
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const std::vector<Window*> controls = DialogControls(top);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Window* w = controls[i];
        if (!HasMnemonicCaption(w) || Mnemonic(w->text) != letter || !w->accepts_input())
            continue;
        const DWORD type = w->style & kButtonTypeMask;
        if (w->kind == WindowKind::Button && type != BS_GROUPBOX) {
            // Taking the focus runs the program's handlers, which may destroy the button.
            HWND button = w->handle;
            if (!IsPushButton(w))
                FocusByKeyboard(w);
            if (Window* still = FromHandle(button))
                PressButton(still);
            return true;
        }
        for (std::size_t next = i + 1; next < controls.size(); ++next)
            if (IsTabStop(controls[next])) {
                FocusByKeyboard(controls[next]);
                return true;
            }
        return true;
    }
    return false;
}

// The default push button among every control of the dialog, hidden ones included.
Window* DefaultButton(const Window* parent)
{
    for (Window* child : parent->children) {
        if (child->kind == WindowKind::Button && (child->style & kButtonTypeMask) == BS_DEFPUSHBUTTON)
            return child;
        if (IsPage(child) && child->visible())
            if (Window* found = DefaultButton(child))
                return found;
    }
    return nullptr;
}

// Enter presses the focused push button, else the default button; a default button that is
// hidden or disabled takes nothing, and a dialog without one is asked for IDOK.
void PressDefault(Window* top)
{
    Window* focused = FromHandle(GetFocus());
    if (focused != nullptr && IsPushButton(focused) && focused->accepts_input()) {
        PressButton(focused);
        return;
    }
    if (Window* button = DefaultButton(top)) {
        if (button->accepts_input())
            PressButton(button);
        return;
    }
    SendMessage(top->handle, WM_COMMAND, IDOK, 0);
}

// Escape asks the dialog for IDCANCEL, as its Cancel button or its close box would.
void PressCancel(Window* top) { SendMessage(top->handle, WM_COMMAND, MAKELONG(static_cast<WORD>(IDCANCEL), static_cast<WORD>(BN_CLICKED)), 0); }

bool KeyDown(Window* top, UINT key)
{
    const bool control = ModifierDown(kControl);
    const bool shift = ModifierDown(kShift);
    if (top->kind == WindowKind::PropertySheet && control && (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR)) {
        StepSheetPage(top, (key == VK_PRIOR || (key == VK_TAB && shift)) ? -1 : 1);
        return true;
    }
    if (control || ModifierDown(kAlt))
        return false;
    switch (key) {
    case VK_TAB: Tab(top, shift); return true;
    case VK_RETURN: PressDefault(top); return true;
    case VK_ESCAPE: PressCancel(top); return true;
    default: return false;
    }
}

Window* TabControlOf(const Window* sheet)
{
    for (Window* child : sheet->children)
        if (child->kind == WindowKind::TabControl)
            return child;
    return nullptr;
}
}  // namespace

std::vector<Window*> DialogControls(Window* top)
{
    std::vector<Window*> controls;
    if (top != nullptr)
        Collect(top, controls);
    return controls;
}

void StepSheetPage(Window* sheet, int step)
{
    Window* tab = TabControlOf(sheet);
    const int count = tab ? static_cast<int>(tab->items.size()) : 0;
    if (count == 0)
        return;
    const int from = std::max(tab->cur_sel, 0);
    HWND handle = sheet->handle;
    input::SelectTab(handle, ((from + step) % count + count) % count);
    // The pages' handlers ran: the sheet may have gone.
    sheet = FromHandle(handle);
    if (sheet == nullptr)
        return;
    // Focus that went with the old page comes to the new page's first tab stop.
    if (Window* focused = FromHandle(GetFocus()); focused != nullptr && focused->accepts_input())
        return;
    for (Window* w : DialogControls(sheet))
        if (w->parent != sheet && IsTabStop(w)) {
            FocusByKeyboard(w);
            return;
        }
    if (Window* still = TabControlOf(sheet))
        SetFocus(still->handle);
}

bool TranslateDialogKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_SYSCHAR)
        return false;
    Window* top = TopDialog(msg.hwnd);
    if (top == nullptr)
        return false;
    if (msg.message == WM_SYSCHAR)
        return PressMnemonic(top, static_cast<char>(msg.wParam));
    if (msg.message == WM_KEYDOWN)
        return KeyDown(top, static_cast<UINT>(msg.wParam));
    return false;
}

}  // namespace fw
