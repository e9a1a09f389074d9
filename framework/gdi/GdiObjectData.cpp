/*
 * Ties drawing-object data to the object table and lazily resolves a font's face per device scale.
 */
#include "framework/gdi/GdiObjectData.h"

#include "framework/gdi/FontLibrary.h"
#include "framework/gdi/ObjectTable.h"

namespace gdi {

GdiObjectData::~GdiObjectData()
{
    ObjectTable::Instance().Remove(this);
}

const FontFace* FontData::Face(int scale)
{
    auto found = m_faces.find(scale);
    if (found == m_faces.end()) {
        LOGFONT scaled = logFont;
        // A default height is made explicit so it scales: 0 at scale 2 becomes 32.
        if (scaled.lfHeight == 0 && scale > 1)
            scaled.lfHeight = FontFace::kDefaultCellHeight;
        scaled.lfHeight *= scale;
        scaled.lfWidth *= scale;
        found = m_faces.emplace(scale, FontLibrary::Instance().Resolve(scaled)).first;
    }
    return found->second.get();
}

} // namespace gdi
