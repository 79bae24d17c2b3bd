#pragma once

#include <QtGlobal>

// Conversions between 32-bit ARGB colours, linear RGB and CIE L* that the Material colour
// science builds on. Colours are ARGB integers with alpha in the top byte; linear RGB
// components and Y run from 0 to 100; L* (the "tone" of HCT) runs from 0 to 100.
namespace material {

using Argb = quint32;

constexpr int alphaOf(Argb argb) { return int((argb >> 24) & 0xFFu); }
constexpr int redOf(Argb argb) { return int((argb >> 16) & 0xFFu); }
constexpr int greenOf(Argb argb) { return int((argb >> 8) & 0xFFu); }
constexpr int blueOf(Argb argb) { return int(argb & 0xFFu); }

constexpr Argb argbFromRgb(int red, int green, int blue)
{
    return 0xFF000000u | (Argb(red & 0xFF) << 16) | (Argb(green & 0xFF) << 8) | Argb(blue & 0xFF);
}

// An sRGB channel (0..255) as a linear component (0..100).
double linearized(int channel);
// A linear component (0..100) as the nearest sRGB channel (0..255), clamped.
int delinearized(double component);
// The same without rounding or clamping: the exact channel value (0.0..255.0).
double delinearizedExact(double component);
Argb argbFromLinearRgb(double red, double green, double blue);

// Relative luminance Y (0..100) of an L*, and back.
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(Argb argb);
// The grey with the given L*.
Argb argbFromLstar(double lstar);

// An angle in degrees brought into [0, 360).
double sanitizeDegrees(double degrees);

// Channel-wise linear interpolation of two colours, alpha included; t = 0 gives `from`.
Argb lerpArgb(Argb from, Argb to, double t);

} // namespace material
