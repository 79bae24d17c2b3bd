#pragma once

#include <array>

namespace material {

// The CAM16 viewing conditions the Material colour science works in: a D65 white point,
// an adapting luminance of a mid-grey surround on a display, an average surround and no
// discounting of the illuminant. The fields are the precomputed terms of the model.
struct ViewingConditions {
    // Relative luminance of the background over that of the white point.
    double n = 0.0;
    // Achromatic response of the white point.
    double aw = 0.0;
    // Background and chromatic induction factors (equal in CAM16).
    double nbb = 0.0;
    double ncb = 0.0;
    // Impact of the surround, and chromatic induction of the surround.
    double c = 0.0;
    double nc = 0.0;
    // Luminance adaptation factor and its fourth root.
    double fl = 0.0;
    double flRoot = 0.0;
    // Base exponential nonlinearity.
    double z = 0.0;
    // Degree of adaptation applied to each cone response.
    std::array<double, 3> rgbD{};

    static const ViewingConditions& standard();
};

} // namespace material
