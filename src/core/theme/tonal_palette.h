#pragma once

#include "core/theme/color_math.h"

namespace material {

// All tones of one hue at one chroma: tone 0 is black, 100 white, and every tone between
// keeps the hue and as much of the chroma as sRGB allows there.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    Argb tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};

} // namespace material
