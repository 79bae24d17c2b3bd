/*
 * Converts tones to relative luminance Y, solves the contrast formula there for the other side,
 * and converts back to a tone. The two searches signal failure with -1, which the fallback
 * variants detect as a negative value and replace with the end of the scale.
 */
#include "core/theme/tone_contrast.h"

#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace material::tone_contrast {

namespace {
// Ordering the values first makes the ratio symmetric and at least 1.
double ratioOfYs(double y1, double y2)
{
    const double lighterY = std::max(y1, y2);
    const double darkerY = std::min(y1, y2);
    return (lighterY + 5.0) / (darkerY + 5.0);
}

// A computed ratio may miss the requested one by rounding; beyond this it is out of reach.
constexpr double kRatioTolerance = 0.04;
// Moves the answer slightly further away so that gamut mapping keeps the ratio.
constexpr double kToneMargin = 0.4;
} // namespace

double ratioOfTones(double toneA, double toneB)
{
    return ratioOfYs(yFromLstar(std::clamp(toneA, 0.0, 100.0)), yFromLstar(std::clamp(toneB, 0.0, 100.0)));
}

double lighter(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = yFromLstar(tone);
    // The contrast formula solved for the lighter side: tone 0 at ratio 3 gives 3 * 5 - 5 = 10,
    // about tone 37.8, or 38.2 with the margin.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > kRatioTolerance)
        return -1.0;
    const double answer = lstarFromY(lightY) + kToneMargin;
    // Tone 50 at ratio 4.5 needs a Y of about 100.4, brighter than white, so it ends here with -1.
    return answer < 0.0 || answer > 100.0 ? -1.0 : answer;
}

double darker(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = yFromLstar(tone);
    // Tone 100 at ratio 3 gives 105 / 3 - 5 = 30, which is about tone 61.7 before the margin is
    // subtracted.
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > kRatioTolerance)
        return -1.0;
    const double answer = lstarFromY(darkY) - kToneMargin;
    return answer < 0.0 || answer > 100.0 ? -1.0 : answer;
}

double lighterUnsafe(double tone, double ratio)
{
    const double safe = lighter(tone, ratio);
    return safe < 0.0 ? 100.0 : safe;
}

double darkerUnsafe(double tone, double ratio)
{
    const double safe = darker(tone, ratio);
    return safe < 0.0 ? 0.0 : safe;
}

} // namespace material::tone_contrast
