#pragma once

#include "core/theme/color_math.h"

namespace material::contrast {

// The WCAG contrast ratio of two opaque colours, from 1 (the same luminance) to 21.
double ratio(Argb a, Argb b);

// `colour` with its hue and chroma kept and its tone moved away from `against` (darker when
// it is the darker of the two, else lighter) just far enough to reach `minimum`; unchanged
// when it already does. When no tone of that hue reaches it, black or white.
Argb withRatio(Argb colour, Argb against, double minimum);

} // namespace material::contrast
