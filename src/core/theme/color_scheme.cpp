/*
 * Blends two colour schemes by passing each role's pair of colours to lerpArgb with the same t.
 */
#include "core/theme/color_scheme.h"

namespace material {

ColorScheme ColorScheme::lerp(const ColorScheme& from, const ColorScheme& to, double t)
{
    ColorScheme result;
    // The flag has no halfway value, so a light-to-dark blend reports dark even at t = 0.
    result.m_isDark = to.m_isDark;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        result.m_colors[i] = lerpArgb(from.m_colors[i], to.m_colors[i], t);
    return result;
}

} // namespace material
