/*
 * Converts colours between sRGB channels, linear light and L*, one channel or one value at a time.
 * Both curves have a straight part near black and a power part above it, and each direction picks
 * its part by a threshold.
 */
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace material {

namespace {
// CIE constants: L* is linear in Y below epsilon and a cube root above it.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// The two parts meet at epsilon, where both give 6/29, so the curve has no jump.
double labF(double t)
{
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInverseF(double ft)
{
    const double cubed = ft * ft * ft;
    return cubed > kEpsilon ? cubed : (116.0 * ft - 16.0) / kKappa;
}
} // namespace

double linearized(int channel)
{
    const double normalized = channel / 255.0;
    // Channels 0 to 10 take the straight part: 10 / 255 is about 0.0392, 11 / 255 about 0.0431.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double delinearizedExact(double component)
{
    const double normalized = component / 100.0;
    // Negative components take the straight part too, so the power never sees one.
    const double encoded = normalized <= 0.0031308 ? normalized * 12.92
                                                   : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double component)
{
    return std::clamp(int(std::round(delinearizedExact(component))), 0, 255);
}

Argb argbFromLinearRgb(double red, double green, double blue)
{
    return argbFromRgb(delinearized(red), delinearized(green), delinearized(blue));
}

double yFromLstar(double lstar)
{
    return 100.0 * labInverseF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return 116.0 * labF(y / 100.0) - 16.0;
}

double lstarFromArgb(Argb argb)
{
    const double y = 0.2126 * linearized(redOf(argb)) + 0.7152 * linearized(greenOf(argb))
                     + 0.0722 * linearized(blueOf(argb));
    return lstarFromY(y);
}

Argb argbFromLstar(double lstar)
{
    // L* 50 gives Y of about 18.42 and channel 119. Rounding to whole channels means the grey's L*
    // is only close to the one asked for.
    const int channel = delinearized(yFromLstar(lstar));
    return argbFromRgb(channel, channel, channel);
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its input: -390 becomes -30, then 330.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

Argb lerpArgb(Argb from, Argb to, double t)
{
    const auto channel = [t](int a, int b) {
        // The clamp keeps a t outside 0..1 from spilling into the neighbouring channels.
        return Argb(std::clamp(int(std::round(a + (b - a) * t)), 0, 255));
    };
    return (channel(alphaOf(from), alphaOf(to)) << 24) | (channel(redOf(from), redOf(to)) << 16)
           | (channel(greenOf(from), greenOf(to)) << 8) | channel(blueOf(from), blueOf(to));
}

} // namespace material
