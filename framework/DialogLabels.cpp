#include "framework/DialogLabels.h"

#include <algorithm>

#include "framework/WindowStyles.h"

namespace fw {

namespace {
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsPlainStatic(const ControlTemplate& c) { return c.kind == ControlKind::Static && (c.style & SS_NOTIFY) == 0; }
bool IsCaption(const ControlTemplate& c) { return IsPlainStatic(c) && !Trimmed(c.text).empty(); }
bool EndsInColon(const ControlTemplate& c)
{
    const std::string text = Trimmed(c.text);
    return !text.empty() && text.back() == ':';
}

// Controls a screen reader reads with a label: the fields, the lists, a link, and a static
// that shows a value (not a caption itself).
bool TakesLabel(const ControlTemplate& c)
{
    switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::ListView: return true;
    case ControlKind::Static: return (c.style & SS_NOTIFY) != 0 || !EndsInColon(c);
    default: return false;
    }
}

// The height of one line of a field in dialog units: a combo box's template height also
// holds its dropped-down list, which is no part of its row.
constexpr int kFieldLineHeight = 14;

// The caption stands left of the control, its middle within the control's first line.
bool OnRowBefore(const ControlTemplate& caption, const ControlTemplate& c)
{
    const int middle = caption.y + caption.cy / 2;
    return caption.x < c.x && c.y <= middle && middle < c.y + std::min(c.cy, kFieldLineHeight);
}
}  // namespace

std::vector<int> DialogLabels(const DialogTemplate& dialog)
{
    const std::vector<ControlTemplate>& controls = dialog.controls;
    std::vector<int> labels(controls.size(), -1);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = controls[i];
        if (!TakesLabel(c))
            continue;
        const bool value_static = IsPlainStatic(c);
        if (i > 0) {
            const ControlTemplate& before = controls[i - 1];
            if (IsCaption(before) && OnRowBefore(before, c) && (!value_static || EndsInColon(before))) {
                labels[i] = static_cast<int>(i - 1);
                continue;
            }
        }
        if (value_static)
            continue;
        for (std::size_t k = 0; k < controls.size(); ++k) {
            const ControlTemplate& caption = controls[k];
            if (k == i || !IsCaption(caption) || !EndsInColon(caption) || !OnRowBefore(caption, c))
                continue;
            if (labels[i] < 0 || caption.x > controls[static_cast<std::size_t>(labels[i])].x)
                labels[i] = static_cast<int>(k);
        }
    }
    return labels;
}

}  // namespace fw
