/*
 * Picks the target platform at compile time and blends two themes for a given t. The blend starts
 * as a copy of the target theme, then overwrites the listed colours, lengths and the nested colour
 * scheme with interpolated values.
 */
#include "core/theme/theme_data.h"

#include <QtGlobal>

// The preprocessor leaves a single return in each build, so the result is fixed when compiling.
TargetPlatform currentTargetPlatform()
{
#if defined(Q_OS_WIN)
    return TargetPlatform::Windows;
#elif defined(Q_OS_MACOS)
    return TargetPlatform::MacOS;
#else
    // Also the answer for every system that is neither Windows nor macOS.
    return TargetPlatform::Linux;
#endif
}

ThemeData ThemeData::lerp(const ThemeData& from, const ThemeData& to, double t)
{
    const auto color = [t](material::Argb a, material::Argb b) { return material::lerpArgb(a, b, t); };
    // t is not clamped here, so values outside 0..1 extrapolate. From 4 to 12, t = 0.25 gives 4 +
    // 8 * 0.25 = 6.
    const auto length = [t](double a, double b) { return a + (b - a) * t; };

    // Starting from the target means a field not assigned below takes its final value at once,
    // even at t = 0. A new field that should change gradually needs its own line here.
    ThemeData theme = to;
    // The nested scheme brings the target's dark flag with it, so brightness switches at the start
    // while the colours still move.
    theme.colorScheme = material::ColorScheme::lerp(from.colorScheme, to.colorScheme, t);
    theme.cardColor = color(from.cardColor, to.cardColor);
    theme.cardShadowColor = color(from.cardShadowColor, to.cardShadowColor);
    theme.cardElevation = length(from.cardElevation, to.cardElevation);
    theme.cardRadius = length(from.cardRadius, to.cardRadius);
    theme.cardBorderColor = color(from.cardBorderColor, to.cardBorderColor);
    theme.cardBorderWidth = length(from.cardBorderWidth, to.cardBorderWidth);
    theme.cardMarginHorizontal = length(from.cardMarginHorizontal, to.cardMarginHorizontal);
    theme.cardMarginVertical = length(from.cardMarginVertical, to.cardMarginVertical);
    // The two axes are interpolated independently, in the order horizontal, vertical that the
    // braces rely on.
    theme.density = {length(from.density.horizontal, to.density.horizontal),
                     length(from.density.vertical, to.density.vertical)};
    theme.appBarBackground = color(from.appBarBackground, to.appBarBackground);
    theme.appBarForeground = color(from.appBarForeground, to.appBarForeground);
    theme.appBarElevation = length(from.appBarElevation, to.appBarElevation);
    theme.fabBackground = color(from.fabBackground, to.fabBackground);
    theme.fabForeground = color(from.fabForeground, to.fabForeground);
    theme.fabElevation = length(from.fabElevation, to.fabElevation);
    theme.fabRadius = length(from.fabRadius, to.fabRadius);
    theme.filledButtonBackground = color(from.filledButtonBackground, to.filledButtonBackground);
    theme.filledButtonForeground = color(from.filledButtonForeground, to.filledButtonForeground);
    theme.filledButtonElevation = length(from.filledButtonElevation, to.filledButtonElevation);
    theme.filledButtonPaddingHorizontal = length(from.filledButtonPaddingHorizontal, to.filledButtonPaddingHorizontal);
    theme.filledButtonPaddingVertical = length(from.filledButtonPaddingVertical, to.filledButtonPaddingVertical);
    theme.filledButtonRadius = length(from.filledButtonRadius, to.filledButtonRadius);
    theme.textButtonForeground = color(from.textButtonForeground, to.textButtonForeground);
    theme.iconColor = color(from.iconColor, to.iconColor);
    theme.inputFillColor = color(from.inputFillColor, to.inputFillColor);
    theme.inputRadius = length(from.inputRadius, to.inputRadius);
    return theme;
}
