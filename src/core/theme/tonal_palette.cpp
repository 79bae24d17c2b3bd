/*
 * Each call solves anew from the stored hue and chroma.
 */
#include "core/theme/tonal_palette.h"

#include "core/theme/hct_solver.h"

namespace material {

Argb TonalPalette::tone(double tone) const
{
    return hct_solver::solveToArgb(m_hue, m_chroma, tone);
}

} // namespace material
