/*
 * Implements the drawing engine behind CDC. Each DeviceContext holds the selected pen, brush, font
 * and, for memory contexts, a bitmap as shared object-table data, plus text and background state.
 * It draws into Surface(): the attached raster if there is one, else the selected bitmap's raster.
 * Coordinates arrive in units and are multiplied by m_scale into device pixels before they reach
 * the raster, so a unit is a square of scale x scale pixels. Handles are the contexts' own
 * addresses, and a mutex-guarded set of live contexts lets FromHandle reject handles of destroyed
 * ones.
 */
#include "framework/gdi/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "framework/gdi/FontFace.h"
#include "framework/gdi/ObjectTable.h"
#include "framework/gdi/Utf8.h"

namespace gdi {

namespace {

// Process-wide density; SetScreenScale clamps it to at least 1, so it starts and stays positive.
std::atomic<int> g_screenScale{1};
std::mutex g_liveMutex;
// Addresses of each constructed, not yet destroyed DeviceContext; handles are checked against it.
std::unordered_set<const DeviceContext*> g_live;

template <class T>
std::shared_ptr<T> Stock(int index, DWORD kind)
{
    auto& table = ObjectTable::Instance();
    return table.FindAs<T>(table.Stock(index), kind);
}

bool NeedsSource(DWORD rop)
{
    // These four read the source; every other rop takes the pattern-only path, which rejects any
    // rop it does not know.
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}

// Four pixels at a time, in one vector register: painting a strip chart combines whole
// layers for every new value. Source and destination never overlap here.
using PixelBlock = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));
constexpr int kBlockPixels = 4;

template <class Operation>
void CombineRow(const Pixel* in, Pixel* out, int width, Operation operation)
{
    int x = 0;
    // Width 7 runs one block for pixels 0..3, then the scalar loop below for 4..6.
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        PixelBlock s, d;
        // memcpy moves pixels into and out of the vector type without alignment or aliasing
        // demands on the rows.
        std::memcpy(&s, in + x, sizeof s);
        std::memcpy(&d, out + x, sizeof d);
        d = operation(s, d);
        std::memcpy(out + x, &d, sizeof d);
    }
    for (; x < width; ++x)
        out[x] = operation(in[x], out[x]);
}

void CombineRow(DWORD rop, const Pixel* in, Pixel* out, int width)
{
    switch (rop) {
    case SRCPAINT:
        CombineRow(in, out, width, [](auto s, auto d) { return s | d; });
        break;
    case SRCAND:
        CombineRow(in, out, width, [](auto s, auto d) { return s & d; });
        break;
    case SRCINVERT:
        CombineRow(in, out, width, [](auto s, auto d) { return s ^ d; });
        break;
    // SRCCOPY and any other rop copy the row unchanged; memmove also copes with overlap.
    default:
        std::memmove(out, in, static_cast<std::size_t>(width) * sizeof(Pixel));
        break;
    }
}

Pixel Blend(Pixel destination, Pixel colour, unsigned coverage)
{
    // Full coverage takes the colour as is.
    if (coverage >= 255)
        return colour;
    Pixel out = 0;
    // Mixes the three low bytes linearly and leaves the top byte zero: with d = 0, c = 255 and
    // coverage 128, a channel becomes 0 + 255 * 128 / 255 = 128.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((destination >> shift) & 0xFF);
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        const int mixed = d + (c - d) * static_cast<int>(coverage) / 255;
        out |= static_cast<Pixel>(mixed) << shift;
    }
    return out;
}

// Clips a rectangle to the raster; false when nothing is left.
bool ClipTo(const Raster& raster, RECT& rect)
{
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, raster.Width());
    rect.bottom = std::min<LONG>(rect.bottom, raster.Height());
    // An inverted rectangle, with left not below right, is also reported empty.
    return rect.left < rect.right && rect.top < rect.bottom;
}

// Quarter turns counter-clockwise of a font's escapement, in tenths of a degree.
int QuarterTurns(LONG escapement)
{
    // The double modulo brings negative escapements into 0..3599 before rounding to the nearest
    // quarter: 450 rounds up to 1, -900 becomes 2700 and gives 3, and 3500 wraps round to 0.
    const LONG tenths = ((escapement % 3600) + 3600) % 3600;
    return static_cast<int>(((tenths + 450) / 900) % 4);
}

// Screen pixel of the upright text pixel (u, v), relative to the reference point.
POINT Turn(int quarter, int x, int y, int u, int v)
{
    // Each case rotates the upright pixel about the reference point: a quarter turn maps (0, 0) to
    // (x, y - 1), the pixel just above it, so the text rises from there; a half turn maps it to (x
    // - 1, y - 1).
    switch (quarter) {
    case 1:
        return {x + v, y - u - 1};
    case 2:
        return {x - u - 1, y - v - 1};
    case 3:
        return {x - v - 1, y + u};
    default:
        return {x + u, y + v};
    }
}

RECT TurnRect(int quarter, int x, int y, const RECT& r)
{
    // Turns the first and last pixels of r, both inclusive, and rebuilds an exclusive rectangle
    // around them, so the pixel count is the same for every quarter.
    const POINT a = Turn(quarter, x, y, r.left, r.top);
    const POINT b = Turn(quarter, x, y, r.right - 1, r.bottom - 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace

int ScreenScale() { return g_screenScale.load(); }
void SetScreenScale(int scale) { g_screenScale.store(scale < 1 ? 1 : scale); }

DeviceContext::DeviceContext(CDC* owner, bool memory)
    : m_owner(owner), m_memory(memory), m_pen(Stock<PenData>(BLACK_PEN, OBJ_PEN)),
      m_brush(Stock<BrushData>(WHITE_BRUSH, OBJ_BRUSH)), m_font(Stock<FontData>(SYSTEM_FONT, OBJ_FONT))
{
    // Memory contexts start with a bitmap; others draw nowhere until a raster is attached.
    if (memory)
        m_bitmap = Stock<BitmapData>(kDefaultBitmapStock, OBJ_BITMAP);
    // Registration makes this address usable as an HDC through FromHandle.
    std::lock_guard lock(g_liveMutex);
    g_live.insert(this);
}

DeviceContext::~DeviceContext()
{
    std::lock_guard lock(g_liveMutex);
    g_live.erase(this);
}

DeviceContext* DeviceContext::FromHandle(HDC handle)
{
    // The cast does not dereference; the pointer is returned only after the set confirms a live
    // context.
    auto* context = reinterpret_cast<DeviceContext*>(handle);
    std::lock_guard lock(g_liveMutex);
    return g_live.count(context) ? context : nullptr;
}

std::size_t DeviceContext::LiveCount()
{
    std::lock_guard lock(g_liveMutex);
    return g_live.size();
}

Raster* DeviceContext::Surface() const
{
    // An attached raster wins over a selected bitmap.
    if (m_attached)
        return m_attached;
    return m_bitmap ? &m_bitmap->raster : nullptr;
}

HGDIOBJ DeviceContext::Select(HGDIOBJ handle)
{
    // A handle missing from the object table changes nothing and returns null.
    auto object = ObjectTable::Instance().Find(handle);
    if (!object)
        return nullptr;
    // The previous handle is read before the switch overwrites the slot.
    HGDIOBJ previous = Selected(object->Kind());
    switch (object->Kind()) {
    case OBJ_PEN:
        m_pen = std::static_pointer_cast<PenData>(object);
        break;
    case OBJ_BRUSH:
        m_brush = std::static_pointer_cast<BrushData>(object);
        break;
    case OBJ_FONT:
        m_font = std::static_pointer_cast<FontData>(object);
        break;
    case OBJ_BITMAP:
        // Non-memory contexts refuse bitmaps with null and keep no bitmap.
        if (!m_memory)
            return nullptr;
        m_bitmap = std::static_pointer_cast<BitmapData>(object);
        break;
    default:
        return nullptr;
    }
    return previous;
}

HGDIOBJ DeviceContext::Selected(DWORD kind) const
{
    switch (kind) {
    case OBJ_PEN:
        return m_pen->Handle();
    case OBJ_BRUSH:
        return m_brush->Handle();
    case OBJ_FONT:
        return m_font->Handle();
    case OBJ_BITMAP:
        // The bitmap slot is the one that can be empty, on contexts made without memory.
        return m_bitmap ? m_bitmap->Handle() : nullptr;
    default:
        return nullptr;
    }
}

// A square of `width` units at (x, y) in device pixels: centred on the unit for odd widths.
void DeviceContext::Plot(Raster& raster, int x, int y, int width, Pixel pixel) const
{
    const int side = std::max(width, 1) * m_scale;
    if (side == 1) {
        raster.Set(x, y, pixel);
        return;
    }
    // For width 3 at scale 2, side is 6 and x0 = x - 2, covering x - 2 .. x + 3 so the middle unit
    // starts at x; even widths extend right and down: width 2 at scale 1 covers x .. x + 1.
    const int x0 = x - (std::max(width, 1) - 1) / 2 * m_scale;
    const int y0 = y - (std::max(width, 1) - 1) / 2 * m_scale;
    for (int py = y0; py < y0 + side; ++py)
        for (int px = x0; px < x0 + side; ++px)
            raster.Set(px, py, pixel);
}

// Bresenham from the current position; the end point itself is left out. Scaled, the line
// runs between the corners of its end units that face each other, so that it covers the
// same units as at one pixel per unit.
void DeviceContext::LineTo(int x1, int y1)
{
    Raster* raster = Surface();
    const CPoint from = position;
    // The position moves even when nothing is drawn, so later lines still start from here with a
    // null pen or no surface.
    position = CPoint(x1, y1);
    if (!raster || m_pen->style == PS_NULL)
        return;
    // The end is pulled back by scale - 1 on each axis that moves: at scale 2 from (0, 0) to (3,
    // 0), x runs 0..4, and each 2-pixel plot covers device 0..5, which is units 0..2, as the
    // unscaled line would.
    const int inset = m_scale - 1;
    int x = from.x * m_scale;
    int y = from.y * m_scale;
    x1 = x1 * m_scale + (x1 < from.x ? inset : (x1 > from.x ? -inset : 0));
    y1 = y1 * m_scale + (y1 < from.y ? inset : (y1 > from.y ? -inset : 0));
    const Pixel pixel = ToPixel(m_pen->color);
    const int dx = std::abs(x1 - x);
    const int dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    // Integer Bresenham: dy is kept negative, so one error term decides whether x, y or both step.
    int error = dx + dy;
    while (x != x1 || y != y1) {
        Plot(*raster, x, y, m_pen->width, pixel);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void DeviceContext::FillRect(const RECT& rect, const BrushData& brush)
{
    // A null brush fills nothing.
    if (brush.style != BS_NULL)
        FillSolid(rect, brush.color);
}

RECT DeviceContext::ToDevice(const RECT& rect) const
{
    // Unit edges map onto device edges, so adjacent fills meet without gaps or overlap at any
    // scale.
    return RECT{rect.left * m_scale, rect.top * m_scale, rect.right * m_scale, rect.bottom * m_scale};
}

void DeviceContext::FillSolid(const RECT& rect, COLORREF color) { FillDevice(ToDevice(rect), color); }

void DeviceContext::FillDevice(RECT rect, COLORREF color)
{
    Raster* raster = Surface();
    if (!raster || !ClipTo(*raster, rect))
        return;
    const Pixel pixel = ToPixel(color);
    for (LONG y = rect.top; y < rect.bottom; ++y)
        std::fill(raster->Row(y) + rect.left, raster->Row(y) + rect.right, pixel);
}

// The outline runs on the rectangle's last column and row; a null pen leaves them out.
void DeviceContext::Rectangle(const RECT& rect)
{
    CRect r(rect);
    r.NormalizeRect();
    // With a null pen the fill covers what the outline would have, right and bottom edges
    // excluded: (0, 0, 4, 3) fills units x 0..2, y 0..1.
    if (m_pen->style == PS_NULL) {
        FillRect(CRect(r.left, r.top, r.right - 1, r.bottom - 1), *m_brush);
        return;
    }
    // A rectangle with no width or height draws nothing when a pen is set.
    if (r.Width() < 1 || r.Height() < 1)
        return;
    // Filling first, inset by one on each side, keeps the brush off the outline pixels.
    FillRect(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), *m_brush);
    // The outline moves the position through LineTo, so it is saved and restored for the caller.
    const CPoint saved = position;
    position = CPoint(r.left, r.top);
    LineTo(r.right - 1, r.top);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.left, r.bottom - 1);
    LineTo(r.left, r.top);
    position = saved;
}

bool DeviceContext::BitBlt(const RECT& destination, const DeviceContext* source, POINT sourceOrigin, DWORD rop)
{
    Raster* target = Surface();
    if (!target)
        return false;
    if (!NeedsSource(rop)) {
        // Rops that read no source work in device pixels over the clipped destination; an empty
        // clip counts as success.
        RECT clipped = ToDevice(destination);
        if (!ClipTo(*target, clipped))
            return true;
        const Pixel brush = ToPixel(m_brush->color);
        // A null brush turns the pattern rops into a no-op that still succeeds.
        if ((rop == PATCOPY || rop == PATINVERT) && m_brush->style == BS_NULL)
            return true;
        for (LONG y = clipped.top; y < clipped.bottom; ++y) {
            Pixel* row = target->Row(y);
            for (LONG x = clipped.left; x < clipped.right; ++x) {
                switch (rop) {
                case BLACKNESS:
                    row[x] = 0;
                    break;
                case WHITENESS:
                    row[x] = 0xFFFFFF;
                    break;
                case DSTINVERT:
                    row[x] ^= 0xFFFFFF;
                    break;
                case PATCOPY:
                    row[x] = brush;
                    break;
                case PATINVERT:
                    row[x] ^= brush;
                    break;
                default:
                    // An unknown rop fails at the first pixel, before anything is written.
                    return false;
                }
            }
        }
        return true;
    }
    const Raster* from = source ? source->Surface() : nullptr;
    if (!from)
        return false;
    const RECT to = ToDevice(destination);
    int dx = to.left, dy = to.top;
    // The source origin is scaled by the source's density and the destination by this one's, while
    // the extent comes from the destination alone.
    int sx = sourceOrigin.x * source->m_scale, sy = sourceOrigin.y * source->m_scale;
    int width = to.right - to.left;
    int height = to.bottom - to.top;
    // Advances both starts by the same amount until neither is negative, then trims the extent to
    // what remains in both rasters: d = -3, s = 5, extent 10, limits 100 and 12 give d = 0, s = 8
    // and extent min(7, 100, 4) = 4.
    auto clipAxis = [](int& d, int& s, int& extent, int dLimit, int sLimit) {
        const int shift = std::max({0, -d, -s});
        d += shift;
        s += shift;
        extent = std::min({extent - shift, dLimit - d, sLimit - s});
    };
    clipAxis(dx, sx, width, target->Width(), from->Width());
    clipAxis(dy, sy, height, target->Height(), from->Height());
    if (width <= 0 || height <= 0)
        return true;
    const bool sameRaster = from == target;
    // Rows are taken in the order that reads each source row before it is overwritten.
    const bool bottomUp = sameRaster && dy > sy;
    std::vector<Pixel> line;
    // Combining rops on one raster would read pixels already written, so each source row is first
    // copied into line; SRCCOPY needs no buffer because memmove handles overlap within a row.
    if (sameRaster && rop != SRCCOPY)
        line.resize(static_cast<std::size_t>(width));
    for (int i = 0; i < height; ++i) {
        const int row = bottomUp ? height - 1 - i : i;
        const Pixel* in = from->Row(sy + row) + sx;
        Pixel* out = target->Row(dy + row) + dx;
        if (rop == SRCCOPY) {
            std::memmove(out, in, static_cast<std::size_t>(width) * sizeof(Pixel));
            continue;
        }
        if (sameRaster) {
            std::copy(in, in + width, line.begin());
            in = line.data();
        }
        CombineRow(rop, in, out, width);
    }
    return true;
}

const FontFace* DeviceContext::Face() const
{
    // Measurements use the font at one pixel per unit, so sizes reported to callers are in units.
    return m_font->Face(1);
}

CSize DeviceContext::TextExtent(std::string_view text) const
{
    const FontFace* face = Face();
    if (!face)
        return CSize();
    // The height is ascent plus descent for any text, empty text included.
    return CSize(face->Measure(DecodeUtf8(text)), face->Ascent() + face->Descent());
}

// Alignment applies in the text's own direction, so turned text keeps its reference point.
void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    Raster* raster = Surface();
    // The face for m_scale renders glyphs at device size, and the position is scaled to match.
    const FontFace* face = m_font->Face(m_scale);
    if (!raster || !face)
        return;
    x *= m_scale;
    y *= m_scale;
    const LOGFONT& lf = m_font->logFont;
    const TextMask mask = face->Render(DecodeUtf8(text), lf.lfUnderline != 0, lf.lfStrikeOut != 0);
    int originU = 0;
    // TA_CENTER is tested for all its bits, so flags that contain it are centred rather than
    // right-aligned; in the same way, TA_BASELINE below wins over TA_BOTTOM.
    if ((textAlign & TA_CENTER) == TA_CENTER)
        originU = -mask.cellWidth / 2;
    else if (textAlign & TA_RIGHT)
        originU = -mask.cellWidth;
    int originV = 0;
    if ((textAlign & TA_BASELINE) == TA_BASELINE)
        originV = -mask.ascent;
    else if (textAlign & TA_BOTTOM)
        originV = -mask.cellHeight;
    const int quarter = QuarterTurns(lf.lfEscapement);
    // The opaque background is the whole text cell, turned with the text and already in device
    // pixels, so it goes to FillDevice rather than FillSolid.
    if (bkMode == OPAQUE && mask.cellWidth > 0) {
        const RECT cell{originU, originV, originU + mask.cellWidth, originV + mask.cellHeight};
        FillDevice(TurnRect(quarter, x, y, cell), bkColor);
    }
    const Pixel colour = ToPixel(textColor);
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            const unsigned coverage = mask.At(mx, my);
            // Zero coverage leaves the pixel untouched; other pixels are blended over what is
            // there, and any that land off the raster after the turn are skipped.
            if (coverage == 0)
                continue;
            const POINT p = Turn(quarter, x, y, originU + mask.left + mx, originV + mask.top + my);
            if (raster->Contains(p.x, p.y))
                raster->Set(p.x, p.y, Blend(raster->At(p.x, p.y), colour, coverage));
        }
    }
}

} // namespace gdi
