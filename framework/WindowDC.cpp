#include "framework/WindowDC.h"

#include <algorithm>

#include "framework/CWnd.h"
#include "framework/WindowProcedure.h"
#include "framework/gdi/DeviceContext.h"

namespace {
constexpr std::size_t kDamageParts = 8;

// The window's raster at the window's size; `resized` when it had to be made anew.
gdi::Raster* RasterOf(HWND handle, bool& resized)
{
    fw::Window* w = fw::FromHandle(handle);
    resized = false;
    if (w == nullptr)
        return nullptr;
    const int scale = gdi::ScreenScale();
    const int width = std::max(w->rect.Width(), 1) * scale, height = std::max(w->rect.Height(), 1) * scale;
    if (w->raster.Width() != width || w->raster.Height() != height) {
        w->raster.Resize(width, height);
        resized = true;
    }
    return &w->raster;
}

CRect Bounds(const std::vector<CRect>& rects)
{
    CRect bounds;
    for (const CRect& r : rects)
        bounds.UnionRect(bounds, r);
    return bounds;
}
}  // namespace

// The window's picture is drawn at the screen's density.
CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr)
{
    if (gdi::Raster* raster = RasterOf(m_hWnd, m_resized))
        AttachRaster(*raster, gdi::ScreenScale());
    if (fw::Window* w = fw::FromHandle(m_hWnd))
        m_drawn = {w->client_rect()};
}

CClientDC::~CClientDC()
{
    if (fw::Window* w = fw::FromHandle(m_hWnd)) {
        w->damage.insert(w->damage.end(), m_drawn.begin(), m_drawn.end());
        // Without a presenter to take them the parts only pile up: past a few, their bounds do.
        if (w->damage.size() > kDamageParts)
            w->damage = {Bounds(w->damage)};
        fw::Notify(w, fw::Change::Invalidated);
    }
}

CPaintDC::CPaintDC(CWnd* window) : CClientDC(window)
{
    m_ps.hdc = m_hDC;
    if (fw::Window* w = fw::FromHandle(m_hWnd)) {
        const CRect client = w->client_rect();
        for (const CRect& r : w->invalid) {
            CRect inside;
            if (inside.IntersectRect(r, client))
                m_update.push_back(inside);
        }
        // A raster made anew holds nothing yet: all of it is to be painted.
        if (m_resized || m_update.empty())
            m_update = {client};
        m_ps.rcPaint = Bounds(m_update);
        m_ps.fErase = TRUE;
        w->needs_paint = false;
        w->invalid.clear();
        m_drawn = m_update;
    }
}
