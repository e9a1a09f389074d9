/*
 * Builds dialog windows from dialog templates. It finds the template in a resource module, then
 * creates a "#32770" window bound to the requested object. Next it creates the template's controls
 * as children, converting dialog units to pixels and giving them one shared font. It then links
 * each control to its label and can finally send WM_INITDIALOG.
 */
#include "framework/DialogBuilder.h"

#include <map>
#include <memory>

#include "framework/CWnd.h"
#include "framework/DialogLabels.h"
#include "framework/WinUser.h"
#include "framework/WindowProcedure.h"

namespace fw {

namespace {
// Dialog fonts live as long as the process, shared by every dialog that names them.
HFONT DialogFont(const std::string& name, int point_size)
{
    // The cache is keyed by font name and point size, and entries are never removed.
    static std::map<std::pair<std::string, int>, std::unique_ptr<CFont>> fonts;
    auto& font = fonts[{name, point_size}];
    if (!font) {
        font = std::make_unique<CFont>();
        // The point size is given in tenths of a point, so a size of 8 is passed as 80.
        if (!font->CreatePointFont(point_size * 10, name.c_str()))
            return nullptr;
    }
    return static_cast<HFONT>(*font);
}

const char* ClassOf(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::Static: return "Static";
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return "Button";
    case ControlKind::Edit: return "Edit";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListView: return "SysListView32";
    // The returned pointer stays valid only as long as the template it came from.
    case ControlKind::Custom: return control.class_name.c_str();
    }
    return "Static";
}
}  // namespace

const DialogTemplate* FindDialogTemplate(int id, HINSTANCE module)
{
    const ResourceModule* resources = ModuleFromHandle(module ? module : AfxGetResourceHandle());
    return resources ? resources->find_dialog(id) : nullptr;
}

HWND CreateDialogWindow(const DialogRequest& request)
{
    const DialogTemplate* t = request.dialog;
    // The style comes from the request if one is set, otherwise from the template, and WS_CHILD is
    // used when there is no template.
    const DWORD style = request.style ? request.style : (t ? t->style : WS_CHILD);
    const int width = t ? DialogUnitsToPixelsX(t->cx) : 0, height = t ? DialogUnitsToPixelsY(t->cy) : 0;
    // The binding is reset right after creation so that later windows are not bound to this
    // object.
    SetObjectForNextWindow(request.object);
    HWND handle = CreateWindowEx(0, "#32770", t ? t->caption.c_str() : "", style, request.x, request.y, width, height,
                                 request.parent, nullptr, AfxGetResourceHandle(), nullptr);
    SetObjectForNextWindow(nullptr);
    Window* dialog = FromHandle(handle);
    if (dialog == nullptr)
        return nullptr;
    dialog->kind = WindowKind::Dialog;
    dialog->dialog_proc = request.procedure;
    HFONT font = t ? DialogFont(t->font_name, t->point_size) : nullptr;
    dialog->font = font;
    if (t != nullptr) {
        std::vector<HWND> created;
        for (const ControlTemplate& c : t->controls) {
            const int x = DialogUnitsToPixelsX(c.x), y = DialogUnitsToPixelsY(c.y);
            // WS_CHILD is always added, and the control ID travels in the menu argument by way of
            // an integer cast.
            HWND control = CreateWindowEx(c.ex_style, ClassOf(c), c.text.c_str(), c.style | WS_CHILD, x, y,
                                          DialogUnitsToPixelsX(c.cx), DialogUnitsToPixelsY(c.cy), handle,
                                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)), nullptr, nullptr);
            if (Window* w = FromHandle(control)) {
                w->font = font;
                w->items = c.items;
            }
            // Null handles are kept in the list too, so each index still matches its template
            // control, as DialogLabels requires.
            created.push_back(control);
        }
        const std::vector<int> labels = DialogLabels(*t);
        for (std::size_t i = 0; i < created.size(); ++i)
            if (Window* w = FromHandle(created[i]); w != nullptr && labels[i] >= 0)
                w->label = created[static_cast<std::size_t>(labels[i])];
    }
    if (request.send_init) {
        // The handle of the first child is passed as wParam, or null when the dialog has no
        // children.
        HWND first = dialog->children.empty() ? nullptr : dialog->children.front()->handle;
        SendMessage(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), request.init_param);
    }
    // The WM_INITDIALOG handler may destroy the dialog, so the handle is looked up again before it
    // is returned.
    return FromHandle(handle) ? handle : nullptr;
}

}  // namespace fw
