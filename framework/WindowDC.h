#pragma once
// Device contexts over a window's own raster: the presenter shows that raster.

#include <vector>

#include "framework/gdi/CDC.h"
#include "framework/gdi/CRect.h"

class CWnd;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
    // What this context drew in: the whole client area, unless it paints an update region.
    std::vector<CRect> m_drawn;
    bool m_resized = false;  // the window's raster was made anew for this context
};

class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* window) : CClientDC(window) {}
};

// For WM_PAINT: marks the window painted. A paint handler draws only within the update region
// (rcPaint bounds it): what it draws there is all the presenter shows again.
class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(CWnd* window);
    PAINTSTRUCT m_ps;
    // The rectangles of the update region, within rcPaint.
    const std::vector<CRect>& UpdateRects() const { return m_update; }

private:
    std::vector<CRect> m_update;
};
