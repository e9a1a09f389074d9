#pragma once
// The state of one device context and the drawing it does on its raster.

#include <memory>
#include <string_view>

#include "framework/gdi/CRect.h"
#include "framework/gdi/GdiObjectData.h"

class CDC;

namespace gdi {

class FontFace;

// Device pixels per unit of the screen the windows are shown on (1, or 2 for twice the
// density); windows draw their pictures at it. Set once by the presenter before drawing.
int ScreenScale();
void SetScreenScale(int scale);

class DeviceContext {
public:
    DeviceContext(CDC* owner, bool memory);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    static DeviceContext* FromHandle(HDC handle);
    static std::size_t LiveCount();
    HDC Handle() { return reinterpret_cast<HDC>(this); }
    CDC* Owner() const { return m_owner; }
    bool IsMemory() const { return m_memory; }

    void AttachRaster(Raster& raster) { m_attached = &raster; }
    Raster* Surface() const;

    // Device pixels per unit of the drawing calls (2 on a screen of twice the density):
    // coordinates, pen widths and fonts are multiplied by it, so a picture drawn for one
    // pixel per unit comes out sharp at the device's density. Text is measured at 1.
    int Scale() const { return m_scale; }
    void SetScale(int scale) { m_scale = scale < 1 ? 1 : scale; }

    // Returns the handle selected before, null when the object cannot be selected here.
    HGDIOBJ Select(HGDIOBJ handle);
    HGDIOBJ Selected(DWORD kind) const;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    CPoint position;

    void LineTo(int x, int y);
    void FillRect(const RECT& rect, const BrushData& brush);
    void FillSolid(const RECT& rect, COLORREF color);
    void Rectangle(const RECT& rect);
    bool BitBlt(const RECT& destination, const DeviceContext* source, POINT sourceOrigin, DWORD rop);
    void TextOut(int x, int y, std::string_view text);
    CSize TextExtent(std::string_view text) const;
    const FontFace* Face() const;
    const PenData& Pen() const { return *m_pen; }
    const BrushData& Brush() const { return *m_brush; }

private:
    void Plot(Raster& raster, int x, int y, int width, Pixel pixel) const;
    // `rect` in device pixels.
    void FillDevice(RECT rect, COLORREF color);
    RECT ToDevice(const RECT& rect) const;

    CDC* m_owner;
    bool m_memory;
    Raster* m_attached = nullptr;
    int m_scale = 1;
    std::shared_ptr<PenData> m_pen;
    std::shared_ptr<BrushData> m_brush;
    std::shared_ptr<FontData> m_font;
    std::shared_ptr<BitmapData> m_bitmap;
};

} // namespace gdi
