#include "qtview/DialogMetrics.h"

#include <cstdlib>
#include <cstring>

#include <QFontMetrics>

#include "framework/DialogBuilder.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/FontLibrary.h"

namespace qtview {

namespace {
// "MS Sans Serif" 8 at 96 dots per inch, the framework's dialog font.
constexpr char kDefaultFace[] = "MS Sans Serif";
constexpr int kDefaultPixelHeight = 11;

LOGFONT LogFontOf(HFONT handle)
{
    LOGFONT log;
    if (handle == nullptr || GetObject(reinterpret_cast<HGDIOBJ>(handle), sizeof log, &log) == 0) {
        log = LOGFONT{};
        log.lfHeight = -kDefaultPixelHeight;
        std::strncpy(log.lfFaceName, kDefaultFace, sizeof log.lfFaceName - 1);
    }
    return log;
}

const fw::Window* WithFont(const fw::Window* w)
{
    while (w != nullptr && w->font == nullptr)
        w = w->parent;
    return w;
}
}  // namespace

QFont FontOf(const LOGFONT& log)
{
    const gdi::FontLibrary::Request request = gdi::FontLibrary::RequestFor(log);
    QFont font(QString::fromStdString(request.family));
    font.setPixelSize(log.lfHeight != 0 ? static_cast<int>(std::labs(log.lfHeight)) : kDefaultPixelHeight);
    if (log.lfWeight >= FW_BOLD)
        font.setBold(true);
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    // A dialog's texts are short and mostly Latin: without a shaping pass for the scripts that
    // need none, a reading that changes each second is laid out by a cmap lookup instead of a
    // trip through the shaper, whose code is cold by the next second. Scripts that need shaping
    // still get it; what is lost is ligatures and the kerning a font keeps only in its layout
    // tables, which a dialog's short texts hardly show (a pixel here and there).
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont FontOf(HFONT handle) { return FontOf(LogFontOf(handle)); }

bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

DialogMetrics::DialogMetrics(const QFont& font)
{
    // The platform's rule: the width of the 52 letters, averaged and rounded, and the height.
    // The layout grows for a font larger than the framework's but never shrinks: the pictures
    // the framework draws itself (the strip charts) are made at the framework's size, and
    // shown smaller they would lose whole rows or columns of pixels, borders and grid among them.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_base_x = std::max(fw::kDialogBaseUnitX, (letters / 26 + 1) / 2);
    m_base_y = std::max(fw::kDialogBaseUnitY, metrics.height());
}

int DialogMetrics::x(int framework_px) const { return framework_px * m_base_x / fw::kDialogBaseUnitX; }
int DialogMetrics::y(int framework_py) const { return framework_py * m_base_y / fw::kDialogBaseUnitY; }

QRect DialogMetrics::rect(const CRect& r) const
{
    const int left = x(r.left), top = y(r.top);
    return QRect(left, top, x(r.right) - left, y(r.bottom) - top);
}

DialogMetrics MetricsFor(const fw::Window& window)
{
    const fw::Window* dialog = window.kind == fw::WindowKind::Dialog ? &window : window.parent;
    const fw::Window* with_font = WithFont(dialog);
    return DialogMetrics(FontOf(with_font ? with_font->font : nullptr));
}

LOGFONT ShownLogFontOf(const fw::Window& window)
{
    const fw::Window* with_font = WithFont(&window);
    return LogFontOf(with_font ? with_font->font : nullptr);
}

}  // namespace qtview
