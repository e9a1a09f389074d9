/*
 * Table-driven tests of DialogLabels, which maps each control of a dialog template to the index of
 * the static caption that names it, or -1 if none does. Each case gives control templates in order
 * and the expected vector. The outcome depends on text, position and style together.
 */
#include <gtest/gtest.h>

#include "framework/DialogLabels.h"
#include "framework/WindowStyles.h"

namespace {

using fw::ControlKind;
using fw::ControlTemplate;

// Fills only kind, text, style and the rectangle; style defaults to 0, and the other template
// fields keep their defaults.
ControlTemplate Control(ControlKind kind, std::string text, int x, int y, int cx, int cy, DWORD style = 0)
{
    ControlTemplate c;
    c.kind = kind;
    c.text = std::move(text);
    c.style = style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

// labels holds one entry per control, in the same order; what only describes the case.
struct Case {
    const char* what;
    std::vector<ControlTemplate> controls;
    std::vector<int> labels;
};

class DialogLabelsTest : public ::testing::TestWithParam<Case> {};

TEST_P(DialogLabelsTest, TiesEachControlToTheCaptionThatNamesIt)
{
    fw::DialogTemplate dialog;
    // Only the control list is set, so the result depends on the controls alone.
    dialog.controls = GetParam().controls;
    EXPECT_EQ(fw::DialogLabels(dialog), GetParam().labels);
}

// One-letter aliases keep the case tables short.
constexpr auto S = ControlKind::Static;
constexpr auto E = ControlKind::Edit;
constexpr auto C = ControlKind::ComboBox;
constexpr auto G = ControlKind::GroupBox;

// Example from the fourth case: the combo at (230, 243) is on the row of "Key Index:" at y 245 and
// starts after it, so it gets 1, while the combo at (78, 243) gets "Key Format:" at 0. Tests are
// named "case" plus their index.
INSTANTIATE_TEST_SUITE_P(
    Templates, DialogLabelsTest,
    ::testing::Values(
        Case{"a caption and the value beside it, twice",
             {Control(S, "IP Address:", 16, 82, 92, 8), Control(S, "0.0.0.0", 110, 82, 160, 8),
              Control(S, "Subnet Mask:", 16, 97, 92, 8), Control(S, "0.0.0.0", 110, 97, 160, 8)},
             {-1, 0, -1, 2}},
        Case{"a value that wraps to two lines",
             {Control(S, "Adapter Name:", 16, 21, 92, 8), Control(S, "Wireless LAN Adapter", 110, 21, 160, 16)},
             {-1, 0}},
        Case{"a caption without a colon names a field but not a static",
             {Control(S, "Authentication Mode", 16, 22, 100, 8), Control(C, "", 120, 20, 150, 50, CBS_DROPDOWNLIST),
              Control(S, "Tx Rate", 15, 121, 44, 8), Control(S, "(", 61, 121, 4, 8)},
             {-1, 0, -1, -1}},
        Case{"a row of captions, then their combo boxes: each takes the nearest caption on its own row",
             {Control(S, "Key Format:", 15, 245, 60, 8), Control(S, "Key Index:", 172, 245, 56, 8),
              Control(S, "Key Length:", 15, 262, 60, 8), Control(C, "", 78, 243, 90, 50),
              Control(C, "", 230, 243, 39, 60), Control(C, "", 78, 260, 110, 60)},
             {-1, -1, -1, 0, 1, 2}},
        Case{"a caption on another row, or right of the field, or a group box names nothing",
             {Control(S, "Below:", 16, 40, 60, 8), Control(E, "", 80, 20, 100, 12),
              Control(E, "", 16, 60, 60, 12), Control(S, "dBm:", 80, 62, 30, 8),
              Control(G, " Networks ", 7, 80, 270, 60), Control(E, "", 16, 95, 60, 12)},
             {-1, -1, -1, -1, -1, -1}},
        Case{"a link takes the caption before it",
             {Control(S, "Visit our web site", 7, 190, 120, 8, SS_RIGHT),
              Control(S, "http://www.norvel.example/", 134, 190, 143, 8, SS_NOTIFY | WS_TABSTOP)},
             {-1, 0}}),
    [](const ::testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

}  // namespace
