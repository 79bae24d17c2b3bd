#pragma once

#include "core/theme/color_scheme.h"

#include <QString>

// The desktop platform the window runs on; page transitions follow its conventions.
enum class TargetPlatform { Windows, MacOS, Linux };

TargetPlatform currentTargetPlatform();

// How a page enters over the previous one.
enum class PageTransition {
    FadeUpwards,     // fades in while rising slightly
    Zoom,            // grows from slightly smaller while fading in
    HorizontalSlide, // slides in from the right edge
};

// Control density in steps of 4 logical pixels; negative is denser.
struct VisualDensity {
    double horizontal = 0.0;
    double vertical = 0.0;
    bool operator==(const VisualDensity&) const = default;
};

// The theme every page is styled with: a Material Design 3 colour scheme and the look of
// the shared controls. Colours are 32-bit ARGB; lengths are logical pixels.
struct ThemeData {
    bool isDark = false;
    material::ColorScheme colorScheme;
    QString fontFamily;

    material::Argb cardColor = 0;
    material::Argb cardShadowColor = 0;
    double cardElevation = 0.0;
    double cardRadius = 0.0;
    // A border width of 0 draws no border line.
    material::Argb cardBorderColor = 0;
    double cardBorderWidth = 0.0;
    double cardMarginHorizontal = 0.0;
    double cardMarginVertical = 0.0;
    VisualDensity density;

    material::Argb appBarBackground = 0;
    material::Argb appBarForeground = 0;
    double appBarElevation = 0.0;
    bool appBarCenterTitle = true;

    material::Argb fabBackground = 0;
    material::Argb fabForeground = 0;
    double fabElevation = 0.0;
    double fabRadius = 0.0;

    material::Argb filledButtonBackground = 0;
    material::Argb filledButtonForeground = 0;
    double filledButtonElevation = 0.0;
    double filledButtonPaddingHorizontal = 0.0;
    double filledButtonPaddingVertical = 0.0;
    double filledButtonRadius = 0.0;

    material::Argb textButtonForeground = 0;
    material::Argb iconColor = 0;

    bool inputFilled = true;
    material::Argb inputFillColor = 0;
    double inputRadius = 0.0;

    PageTransition pageTransition = PageTransition::Zoom;

    // The theme part way from `from` to `to`: colours and lengths interpolate, the other
    // values are those of `to` from the start.
    static ThemeData lerp(const ThemeData& from, const ThemeData& to, double t);

    bool operator==(const ThemeData&) const = default;
};
