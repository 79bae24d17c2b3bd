#pragma once

#include "core/theme/color_math.h"

#include <array>

namespace material {

// A colour's appearance in the CAM16 model under the standard viewing conditions.
// Hue and chroma are the H and C of HCT; the other correlates complete the model.
struct Cam16 {
    double hue = 0.0;    // degrees, [0, 360)
    double chroma = 0.0;
    double j = 0.0;      // lightness
    double q = 0.0;      // brightness
    double m = 0.0;      // colourfulness
    double s = 0.0;      // saturation

    static Cam16 fromArgb(Argb argb);

    // CIE XYZ of a linear sRGB colour (components 0..100).
    static std::array<double, 3> xyzFromLinearRgb(const std::array<double, 3>& linearRgb);
    // CAM16 cone responses of a CIE XYZ colour.
    static std::array<double, 3> coneResponses(const std::array<double, 3>& xyz);
};

} // namespace material
