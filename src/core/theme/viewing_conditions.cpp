/*
 * Computes the CAM16 terms that depend only on the viewing environment, once, as a single shared
 * set. The steps run in dependency order: the adaptation factors feed the white point's compressed
 * responses, which together with the induction factor give its achromatic response.
 */
#include "core/theme/viewing_conditions.h"

#include "core/theme/cam16.h"
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace material {

namespace {
double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

ViewingConditions make(const std::array<double, 3>& whitePoint, double adaptingLuminance, double backgroundLstar,
                       double surround, bool discountingIlluminant)
{
    ViewingConditions vc;
    // The floor keeps `n` above zero, since `nbb` divides by a power of it.
    backgroundLstar = std::max(30.0, backgroundLstar);
    const std::array<double, 3> rgbW = Cam16::coneResponses(whitePoint);

    // A surround of 2 gives f = 1, hence c = 0.69 and nc = 1.
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    vc.nc = f;
    double d = discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    // At d = 1 this gain brings the white point's response to 100; at d = 0 the gain is 1 and
    // nothing adapts.
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = yFromLstar(backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    std::array<double, 3> rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}
} // namespace

const ViewingConditions& ViewingConditions::standard()
{
    // Initialised on the first call, even with concurrent callers; the reference stays valid until
    // the program exits.
    static const ViewingConditions conditions = [] {
        constexpr std::array<double, 3> whitePointD65{95.047, 100.0, 108.883};
        // Comes to about 11.7, as tone 50 has a Y of about 18.4.
        const double adaptingLuminance = 200.0 / std::numbers::pi * yFromLstar(50.0) / 100.0;
        return make(whitePointD65, adaptingLuminance, 50.0, 2.0, false);
    }();
    return conditions;
}

} // namespace material
