/*
 * Computes how a colour appears in the CAM16 model. The channels are made linear, converted to XYZ
 * and then to cone responses, which are adapted to the standard viewing conditions; hue,
 * lightness, chroma and the rest follow from the adapted values. The two matrix steps are also
 * offered on their own.
 */
#include "core/theme/cam16.h"

#include "core/theme/viewing_conditions.h"

#include <cmath>
#include <numbers>

namespace material {

namespace {
double signum(double x)
{
    return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0);
}

std::array<double, 3> multiply(const double (&matrix)[3][3], const std::array<double, 3>& v)
{
    return {matrix[0][0] * v[0] + matrix[0][1] * v[1] + matrix[0][2] * v[2],
            matrix[1][0] * v[0] + matrix[1][1] * v[1] + matrix[1][2] * v[2],
            matrix[2][0] * v[0] + matrix[2][1] * v[1] + matrix[2][2] * v[2]};
}

// The middle row gives Y with the same weights as lstarFromArgb; keep the two in step, or tone and
// appearance would disagree. Its weights add up to 1, so white (100, 100, 100) has Y = 100.
constexpr double kXyzFromLinearSrgb[3][3] = {
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
};

// The CAM16 cone-response matrix (M16).
constexpr double kConesFromXyz[3][3] = {
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
};
} // namespace

std::array<double, 3> Cam16::xyzFromLinearRgb(const std::array<double, 3>& linearRgb)
{
    return multiply(kXyzFromLinearSrgb, linearRgb);
}

std::array<double, 3> Cam16::coneResponses(const std::array<double, 3>& xyz)
{
    return multiply(kConesFromXyz, xyz);
}

// Alpha plays no part in the result.
Cam16 Cam16::fromArgb(Argb argb)
{
    const ViewingConditions& vc = ViewingConditions::standard();
    const std::array<double, 3> cones =
        coneResponses(xyzFromLinearRgb({linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))}));

    // Discount the illuminant, then apply the compressive chromatic adaptation.
    std::array<double, 3> adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cones[i];
        // A fractional power of a negative number is NaN, so the power takes the magnitude and the
        // sign returns on the next line. The quotient there keeps each response within -400 and
        // 400.
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const auto [ra, ga, ba] = adapted;

    const double a = (11.0 * ra - 12.0 * ga + ba) / 11.0; // redness-greenness
    const double b = (ra + ga - 2.0 * ba) / 9.0;          // yellowness-blueness
    const double u = (20.0 * ra + 20.0 * ga + 21.0 * ba) / 20.0;
    const double p2 = (40.0 * ra + 20.0 * ga + ba) / 20.0;

    Cam16 cam;
    // atan2 gives -180 to 180 degrees; negative angles move up by a full turn.
    cam.hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
    const double ac = p2 * vc.nbb;
    cam.j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    cam.q = (4.0 / vc.c) * std::sqrt(cam.j / 100.0) * (vc.aw + 4.0) * vc.flRoot;

    const double huePrime = cam.hue < 20.14 ? cam.hue + 360.0 : cam.hue;
    // The cosine lies between -1 and 1, so this weight runs from 0.7 to 1.2 with the hue.
    const double eccentricity = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eccentricity * vc.nc * vc.ncb;
    // For black, a, b and u are all 0; the added 0.305 keeps the division defined and t becomes 0.
    const double t = p1 * std::sqrt(a * a + b * b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    cam.m = cam.chroma * vc.flRoot;
    cam.s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    return cam;
}

} // namespace material
