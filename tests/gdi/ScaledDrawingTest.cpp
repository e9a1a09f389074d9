// Drawing at two device pixels per unit, as for a screen of twice the density: the same
// picture at twice the size, drawn sharp at that size rather than a one-pixel picture
// scaled up.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/Raster.h"

namespace {

constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 255);
constexpr int kWidth = 40;
constexpr int kHeight = 30;

gdi::Raster Draw(int scale, const std::function<void(CDC&)>& picture)
{
    gdi::Raster raster(kWidth * scale, kHeight * scale);
    CDC dc;
    dc.AttachRaster(raster, scale);
    picture(dc);
    return raster;
}

// Each pixel made a square of two: what scaling a picture up without smoothing gives.
gdi::Raster Doubled(const gdi::Raster& raster)
{
    gdi::Raster doubled(raster.Width() * 2, raster.Height() * 2);
    for (int y = 0; y < doubled.Height(); ++y)
        for (int x = 0; x < doubled.Width(); ++x)
            doubled.Set(x, y, raster.At(x / 2, y / 2));
    return doubled;
}

int Differing(const gdi::Raster& a, const gdi::Raster& b)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            count += a.At(x, y) != b.At(x, y);
    return count;
}

struct ShapeCase {
    const char* what;
    std::function<void(CDC&)> picture;
};

class ScaledShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Straight lines, outlines and fills cover the same units at either density, with edges
// as hard as at one pixel per unit.
TEST_P(ScaledShapeTest, CoversTheSameUnitsWithHardEdges)
{
    const gdi::Raster once = Draw(1, GetParam().picture);
    const gdi::Raster twice = Draw(2, GetParam().picture);
    ASSERT_EQ(twice.Width(), 2 * once.Width());
    ASSERT_EQ(twice.Height(), 2 * once.Height());
    EXPECT_GT(Differing(once, gdi::Raster(kWidth, kHeight)), 0) << "the picture draws something";
    EXPECT_EQ(Differing(twice, Doubled(once)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledShapeTest,
    ::testing::Values(
        ShapeCase{"lines each way", [](CDC& dc) {
                      CPen pen(PS_SOLID, 0, kInk);
                      dc.SelectObject(&pen);
                      dc.MoveTo(2, 3);
                      dc.LineTo(30, 3);
                      dc.LineTo(30, 20);
                      dc.LineTo(5, 20);
                      dc.LineTo(5, 4);
                  }},
        ShapeCase{"a pen three units wide", [](CDC& dc) {
                      CPen pen(PS_SOLID, 3, kInk);
                      dc.SelectObject(&pen);
                      dc.MoveTo(4, 10);
                      dc.LineTo(35, 10);
                  }},
        ShapeCase{"a filled rectangle with its outline", [](CDC& dc) {
                      CPen pen(PS_SOLID, 1, kInk);
                      CBrush brush(kFill);
                      dc.SelectObject(&pen);
                      dc.SelectObject(&brush);
                      dc.Rectangle(3, 4, 25, 18);
                      const CRect strip(28, 2, 38, 28);
                      dc.FillSolidRect(&strip, kFill);
                      dc.SetPixel(1, 1, kInk);
                  }},
        ShapeCase{"a layer scrolled in place and copied, as the strip chart does", [](CDC& dc) {
                      CDC layer;
                      CBitmap bitmap;
                      layer.CreateCompatibleDC(&dc);
                      bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
                      CBitmap* old = layer.SelectObject(&bitmap);
                      CPen pen(PS_SOLID, 0, kInk);
                      layer.SelectObject(&pen);
                      layer.MoveTo(30, 5);
                      layer.LineTo(30, 25);
                      layer.BitBlt(0, 0, kWidth - 4, kHeight, &layer, 4, 0, SRCCOPY);
                      dc.BitBlt(2, 0, kWidth - 2, kHeight, &layer, 0, 0, SRCCOPY);
                      layer.SelectObject(old);
                  }}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return "case" + std::to_string(param.index); });

TEST(ScaledDrawingTest, ASlantedLineKeepsToItsUnitsAndLeavesOutItsLastOne)
{
    const auto picture = [](CDC& dc) {
        CPen pen(PS_SOLID, 0, kInk);
        dc.SelectObject(&pen);
        dc.MoveTo(2, 2);
        dc.LineTo(20, 11);
    };
    const gdi::Raster once = Draw(1, picture);
    const gdi::Raster twice = Draw(2, picture);
    const gdi::Raster doubled = Doubled(once);
    // Every device pixel of the finer line lies within a unit the coarse line covers, or
    // beside one: the same line, drawn with finer steps.
    for (int y = 0; y < twice.Height(); ++y)
        for (int x = 0; x < twice.Width(); ++x) {
            if (twice.At(x, y) == 0)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = doubled.At(x + dx, y + dy) != 0;
            EXPECT_TRUE(near) << x << "," << y;
        }
    EXPECT_NE(twice.At(4, 4), 0u) << "the first unit";
    EXPECT_EQ(twice.At(40, 22), 0u) << "the last unit is left out";
    EXPECT_EQ(twice.At(41, 23), 0u);
}

TEST(ScaledDrawingTest, TextIsDrawnFromAFontOfTwiceTheSizeAndMeasuredInUnits)
{
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    CSize extents[2];
    const auto picture = [&](CDC& dc) {
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.TextOut(3, 5, "Tx 54");
        extents[dc.GetDeviceScale() - 1] = dc.GetTextExtent("Tx 54");
    };
    const gdi::Raster once = Draw(1, picture);
    const gdi::Raster twice = Draw(2, picture);
    if (extents[0].cx == 0)
        GTEST_SKIP() << "no fonts on this machine";
    EXPECT_EQ(extents[1], extents[0]) << "layout is the same at either density";

    struct Box {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    };
    const auto ink = [](const gdi::Raster& r) {
        Box b;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (r.At(x, y) != 0) {
                    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
                }
        return b;
    };
    // The same place, within what hinting moves: each size's outlines are fitted to its
    // own pixel grid, a unit or so either way.
    const Box small = ink(once), large = ink(twice);
    EXPECT_NEAR(large.left, 2 * small.left, 4);
    EXPECT_NEAR(large.right, 2 * small.right, 4);
    EXPECT_NEAR(large.top, 2 * small.top, 4);
    EXPECT_NEAR(large.bottom, 2 * small.bottom, 4);
    // Finer glyphs, not the coarse ones scaled up.
    EXPECT_GT(Differing(twice, Doubled(once)), (large.right - large.left) * 2);
}

}  // namespace
