#pragma once

#include "core/theme/color_math.h"

namespace material::hct_solver {

// The sRGB colour with the given HCT hue (degrees), chroma and tone (L*). When that chroma
// is out of gamut at that hue and tone, the colour keeps the hue and tone and has the
// highest chroma sRGB allows there.
Argb solveToArgb(double hue, double chroma, double tone);

} // namespace material::hct_solver
