#pragma once

#include "core/theme/color_math.h"

namespace material {

// A colour as hue (CAM16 hue, degrees), chroma (CAM16 chroma) and tone (CIE L*): the
// colour space of Material colour schemes. Built from hue, chroma and tone, it holds the
// nearest sRGB colour and reports that colour's actual coordinates.
class Hct {
public:
    static Hct fromArgb(Argb argb);
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    Argb m_argb = 0;
    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_tone = 0.0;
};

} // namespace material
