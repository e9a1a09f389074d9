/*
 * Implements CDC as a thin wrapper that owns at most one gdi::DeviceContext and forwards drawing
 * and state calls to it. A CDC without a context answers with a failure value (FALSE, null,
 * CLR_INVALID, GDI_ERROR or 0) instead. The context is made either by CreateCompatibleDC, as a
 * memory context, or by AttachRaster, as one over a caller's raster. m_hDC mirrors the context's
 * handle and is cleared by DeleteDC, which the destructor also runs. Selections return the
 * previous object, mapped from its handle back to its wrapper. The free functions at the end let
 * code that holds an HDC reach the same context.
 */
#include "framework/gdi/CDC.h"

#include <cstring>
#include <utility>

#include "framework/gdi/DeviceContext.h"
#include "framework/gdi/FontFace.h"
#include "framework/gdi/ObjectTable.h"

using gdi::DeviceContext;

namespace {

// Maps a handle returned by the context back to the C++ wrapper registered for it; the
// dynamic_cast gives null when the handle has no wrapper or has one of another type.
template <class Wrapper>
Wrapper* Previous(HGDIOBJ handle)
{
    return dynamic_cast<Wrapper*>(CGdiObject::FromHandle(handle));
}

// Null text counts as empty, so the one-argument TextOut and GetTextExtent pass a length of 0.
std::size_t Length(LPCSTR text)
{
    return text ? std::strlen(text) : 0;
}

} // namespace

CDC::CDC() = default;

CDC::~CDC()
{
    // Destroying the context removes it from the live set, so a copy of m_hDC that outlives this
    // object resolves to null through FromHandle.
    DeleteDC();
}

CDC* CDC::FromHandle(HDC handle)
{
    // Goes through the live-context set, so a stale or unrelated handle gives null rather than a
    // dangling owner.
    DeviceContext* context = DeviceContext::FromHandle(handle);
    return context ? context->Owner() : nullptr;
}

// The new context draws at the density of `dc`, else of the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // A second call on the same object fails and keeps the existing context and its selections.
    if (m_context)
        return FALSE;
    m_context = std::make_unique<DeviceContext>(this, true);
    // The density is read once here; a later change to `dc` or to the screen scale does not reach
    // this context.
    m_context->SetScale(dc != nullptr && dc->m_context ? dc->m_context->Scale() : gdi::ScreenScale());
    m_hDC = m_context->Handle();
    return TRUE;
}

int CDC::GetDeviceScale() const { return m_context ? m_context->Scale() : 1; }

void CDC::AttachRaster(gdi::Raster& raster, int scale)
{
    // An existing context, memory or not, is reused: its attached raster and scale change, and its
    // selections stay.
    if (!m_context) {
        m_context = std::make_unique<DeviceContext>(this, false);
        m_hDC = m_context->Handle();
    }
    m_context->AttachRaster(raster);
    m_context->SetScale(scale);
}

BOOL CDC::DeleteDC()
{
    if (!m_context)
        return FALSE;
    m_context.reset();
    m_hDC = nullptr;
    return TRUE;
}

gdi::Raster* CDC::GetRaster() const
{
    return m_context ? m_context->Surface() : nullptr;
}

CPen* CDC::SelectObject(CPen* pen)
{
    // A null pen or no context returns null without selecting anything; a handle the object table
    // does not know also makes Select return null, leaving the current pen selected.
    return m_context && pen ? Previous<CPen>(m_context->Select(pen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return m_context && brush ? Previous<CBrush>(m_context->Select(brush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return m_context && font ? Previous<CFont>(m_context->Select(font->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // On a context made by AttachRaster, Select refuses bitmaps and returns null, so nothing is
    // selected there.
    return m_context && bitmap ? Previous<CBitmap>(m_context->Select(bitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    // The previous object of whatever kind the stock index names comes back as its base wrapper.
    return m_context ? CGdiObject::FromHandle(m_context->Select(::GetStockObject(index))) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    return m_context ? Previous<CPen>(m_context->Selected(OBJ_PEN)) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const
{
    return m_context ? Previous<CBrush>(m_context->Selected(OBJ_BRUSH)) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    return m_context ? Previous<CFont>(m_context->Selected(OBJ_FONT)) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return m_context ? Previous<CBitmap>(m_context->Selected(OBJ_BITMAP)) : nullptr;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    // std::exchange stores the new colour and hands back the old one, like the other setters here.
    return m_context ? std::exchange(m_context->textColor, color) : CLR_INVALID;
}

COLORREF CDC::GetTextColor() const
{
    return m_context ? m_context->textColor : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return m_context ? std::exchange(m_context->bkColor, color) : CLR_INVALID;
}

COLORREF CDC::GetBkColor() const
{
    return m_context ? m_context->bkColor : CLR_INVALID;
}

int CDC::SetBkMode(int mode)
{
    // Any mode other than TRANSPARENT or OPAQUE is refused with 0, leaving the current mode in
    // place.
    if (!m_context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(m_context->bkMode, mode);
}

int CDC::GetBkMode() const
{
    return m_context ? m_context->bkMode : 0;
}

UINT CDC::SetTextAlign(UINT flags)
{
    return m_context ? std::exchange(m_context->textAlign, flags) : GDI_ERROR;
}

UINT CDC::GetTextAlign() const
{
    return m_context ? m_context->textAlign : GDI_ERROR;
}

// A unit is a square of Scale() device pixels.
COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    gdi::Raster* raster = GetRaster();
    const int scale = m_context ? m_context->Scale() : 1;
    // Only the unit's first device pixel is tested: at scale 2, SetPixel(3, 4) checks (6, 8) and
    // then writes the 2 x 2 block covering x 6..7, y 8..9.
    if (!raster || !raster->Contains(x * scale, y * scale))
        return CLR_INVALID;
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            raster->Set(x * scale + dx, y * scale + dy, gdi::ToPixel(color));
    // The returned colour has its top byte cleared, whatever was passed in.
    return color & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const gdi::Raster* raster = GetRaster();
    const int scale = m_context ? m_context->Scale() : 1;
    if (!raster || !raster->Contains(x * scale, y * scale))
        return CLR_INVALID;
    // Reads the top-left device pixel of the unit, the first one SetPixel writes.
    return gdi::ToColorRef(raster->At(x * scale, y * scale));
}

CPoint CDC::MoveTo(int x, int y)
{
    // Moving draws nothing; the previous position is returned, or a default CPoint with no
    // context.
    return m_context ? std::exchange(m_context->position, CPoint(x, y)) : CPoint();
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_context)
        return FALSE;
    m_context->LineTo(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const
{
    return m_context ? m_context->position : CPoint();
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!m_context || !rect || !brush)
        return;
    // A brush handle missing from the object table draws nothing.
    auto data = gdi::ObjectTable::Instance().FindAs<gdi::BrushData>(brush->m_hObject, OBJ_BRUSH);
    if (data)
        m_context->FillRect(*rect, *data);
}

// Leaves the background colour set to the fill colour, as the framework always has.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!m_context || !rect)
        return;
    m_context->bkColor = color;
    m_context->FillSolid(*rect, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // cx and cy are extents: (2, 3, 4, 5) fills from (2, 3) up to but not including (6, 8).
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_context)
        return FALSE;
    m_context->Rectangle(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    if (!m_context)
        return FALSE;
    // A null source is passed on; DeviceContext::BitBlt then fails for source-using rops and
    // ignores it for the pattern-only ones.
    const DeviceContext* from = source ? source->m_context.get() : nullptr;
    return m_context->BitBlt(RECT{x, y, x + width, y + height}, from, POINT{xSource, ySource}, rop) ? TRUE : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (!m_context)
        return FALSE;
    // Without a source, a source-using rop such as SRCCOPY makes this return FALSE.
    return m_context->BitBlt(RECT{x, y, x + width, y + height}, nullptr, POINT{}, rop) ? TRUE : FALSE;
}

BOOL CDC::TextOut(int x, int y, LPCSTR text)
{
    return TextOut(x, y, text, static_cast<int>(Length(text)));
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    // Null text is accepted with length 0, which draws an empty string.
    if (!m_context || length < 0 || (length > 0 && !text))
        return FALSE;
    m_context->TextOut(x, y, std::string_view(text ? text : "", static_cast<std::size_t>(length)));
    return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR text) const
{
    return GetTextExtent(text, static_cast<int>(Length(text)));
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    // Empty or invalid input still reports the line height (ascent plus descent of the selected
    // face, 0 without a face) with a width of 0; no context gives an empty size.
    if (!m_context || length <= 0 || !text)
        return m_context ? CSize(0, m_context->TextExtent("").cy) : CSize();
    return m_context->TextExtent(std::string_view(text, static_cast<std::size_t>(length)));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!m_context || !metrics)
        return FALSE;
    *metrics = TEXTMETRIC{};
    // The struct is already zeroed, so a font without a face returns FALSE with zeroed metrics;
    // the face is taken at one pixel per unit, so the values are in units whatever the scale.
    const gdi::FontFace* face = m_context->Face();
    if (!face)
        return FALSE;
    // The font's LOGFONT fills the style fields; if the selected handle is not a font in the
    // table, those fields stay zero.
    auto font = gdi::ObjectTable::Instance().FindAs<gdi::FontData>(m_context->Selected(OBJ_FONT), OBJ_FONT);
    metrics->tmAscent = face->Ascent();
    metrics->tmDescent = face->Descent();
    metrics->tmHeight = face->Ascent() + face->Descent();
    metrics->tmInternalLeading = face->InternalLeading();
    metrics->tmAveCharWidth = face->AverageWidth();
    metrics->tmMaxCharWidth = face->MaximumWidth();
    if (font) {
        // FW_DONTCARE is reported as FW_NORMAL.
        metrics->tmWeight = font->logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : font->logFont.lfWeight;
        metrics->tmItalic = font->logFont.lfItalic;
        metrics->tmUnderlined = font->logFont.lfUnderline;
        metrics->tmStruckOut = font->logFont.lfStrikeOut;
        metrics->tmCharSet = font->logFont.lfCharSet;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    // Works on the context directly, so it returns the previous object's handle rather than a
    // wrapper, and bitmaps are refused on non-memory contexts.
    DeviceContext* context = DeviceContext::FromHandle(dc);
    return context ? context->Select(object) : nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    // These go through the owning CDC, so the same rules apply as for the member calls.
    CDC* owner = CDC::FromHandle(dc);
    return owner ? owner->SetTextColor(color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    CDC* owner = CDC::FromHandle(dc);
    return owner ? owner->SetBkColor(color) : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    CDC* owner = CDC::FromHandle(dc);
    return owner ? owner->SetBkMode(mode) : 0;
}
