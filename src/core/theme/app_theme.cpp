/*
 * Builds the complete window theme from the user's appearance record. toThemeData generates a
 * colour scheme from the primary colour, puts the user's own secondary and accent colours over it,
 * then fills in cards, spacing, bars, buttons and inputs from the record, the scheme and fixed
 * values. The helpers turn the free-text styles and the platform into numbers and a transition,
 * with a fallback for text they don't know.
 */
#include "core/theme/app_theme.h"

#include "core/theme/dynamic_scheme.h"

#include <cmath>

namespace {
using material::Argb;
using material::ColorRole;

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;
// Black at 87% opacity: text and icons on light backgrounds.
constexpr Argb kLightForeground = 0xDD000000;

// The colour with its alpha replaced by `opacity` (0..1).
Argb withOpacity(Argb color, double opacity)
{
    // Opacity 0.35 gives 89.25, rounded to 89 (0x59), so 0xFF0052CC becomes 0x590052CC. An opacity
    // outside 0..1 would not fit the top byte.
    return (color & 0x00FFFFFFu) | (Argb(std::lround(opacity * 255.0)) << 24);
}

struct CardShape {
    double elevation;
    double radius;
    bool outlined;
};

// Unknown text falls through to a flat card with radius 20 and no outline. Dark mode uses only the
// radius.
CardShape lightCardShape(const QString& cardStyle)
{
    if (cardStyle == QLatin1String("rounded"))
        return {4.0, 24.0, false};
    if (cardStyle == QLatin1String("elevated"))
        return {12.0, 20.0, false};
    if (cardStyle == QLatin1String("sharp"))
        return {0.0, 12.0, true};
    return {0.0, 20.0, false};
}

struct ElementSizing {
    double marginHorizontal;
    double marginVertical;
    VisualDensity density;
};

// "normal" has no branch of its own: it shares the last line with unknown text. Both "compact" and
// "large" lower the density, but only "compact" narrows the margins.
ElementSizing elementSizing(const QString& elementSize)
{
    if (elementSize == QLatin1String("compact"))
        return {8.0, 6.0, {-2.0, -2.0}};
    if (elementSize == QLatin1String("large"))
        return {16.0, 12.0, {-1.0, -1.0}};
    return {12.0, 8.0, {0.0, 0.0}};
}

PageTransition pageTransitionFor(bool zuvoLikeMode, TargetPlatform platform)
{
    // Tested before the mode, so macOS slides in either mode; the mode matters only on Windows.
    if (platform == TargetPlatform::MacOS)
        return PageTransition::HorizontalSlide;
    if (zuvoLikeMode && platform == TargetPlatform::Windows)
        return PageTransition::FadeUpwards;
    return PageTransition::Zoom;
}
} // namespace

// An empty optional means keep the field, so passing false does switch dark mode off.
AppTheme AppTheme::copyWith(std::optional<quint32> newPrimaryColorValue, std::optional<bool> newIsDarkMode) const
{
    AppTheme copy = *this;
    if (newPrimaryColorValue)
        copy.primaryColorValue = *newPrimaryColorValue;
    if (newIsDarkMode)
        copy.isDarkMode = *newIsDarkMode;
    return copy;
}

ThemeData AppTheme::toThemeData(TargetPlatform platform) const
{
    ThemeData theme;
    theme.isDark = isDarkMode;
    theme.colorScheme = material::DynamicScheme::tonalSpot(primaryColorValue, isDarkMode).colorScheme();
    // These two must follow the assignment of the whole scheme, which would overwrite them. Only
    // the two roles themselves change: their containers and "on" colours still derive from the
    // primary colour.
    theme.colorScheme.set(ColorRole::Secondary, secondaryColorValue);
    theme.colorScheme.set(ColorRole::Tertiary, accentColorValue);
    theme.fontFamily = fontFamily;
    const material::ColorScheme& scheme = theme.colorScheme;

    const CardShape shape = lightCardShape(cardStyle);
    theme.cardRadius = shape.radius;
    // Dark cards take their colour from the scheme and ignore cardColorValue, and their elevation
    // and border are the same for every card style.
    if (isDarkMode) {
        theme.cardColor = scheme[ColorRole::SurfaceContainerHigh];
        theme.cardShadowColor = withOpacity(primaryColorValue, 0.35);
        theme.cardElevation = 8.0;
        theme.cardBorderColor = withOpacity(primaryColorValue, 0.15);
        theme.cardBorderWidth = 1.0;
    } else {
        theme.cardColor = cardColorValue;
        theme.cardShadowColor = withOpacity(kBlack, 0.2);
        theme.cardElevation = shape.elevation;
        // Without an outline the colour is fully transparent and the width 0, so no border shows.
        theme.cardBorderColor = shape.outlined ? withOpacity(scheme[ColorRole::Outline], 0.2) : 0;
        theme.cardBorderWidth = shape.outlined ? 1.0 : 0.0;
    }
    const ElementSizing sizing = elementSizing(elementSize);
    theme.cardMarginHorizontal = sizing.marginHorizontal;
    theme.cardMarginVertical = sizing.marginVertical;
    theme.density = sizing.density;

    theme.appBarBackground = appBarColorValue;
    theme.appBarForeground = kWhite;
    theme.appBarElevation = isZuvoLikeMode ? 0.0 : 2.0;
    theme.appBarCenterTitle = true;

    theme.fabBackground = primaryColorValue;
    theme.fabForeground = kWhite;
    theme.fabElevation = 6.0;
    theme.fabRadius = 16.0;

    theme.filledButtonBackground = primaryColorValue;
    theme.filledButtonForeground = kWhite;
    theme.filledButtonElevation = 2.0;
    theme.filledButtonPaddingHorizontal = 24.0;
    theme.filledButtonPaddingVertical = 12.0;
    theme.filledButtonRadius = 12.0;

    theme.textButtonForeground = isDarkMode ? kWhite : kLightForeground;
    theme.iconColor = isDarkMode ? kWhite : kLightForeground;

    theme.inputFilled = true;
    theme.inputFillColor = isDarkMode ? scheme[ColorRole::SurfaceVariant] : scheme[ColorRole::Surface];
    // Compares cardStyle directly, so inputs follow only "rounded"; the other styles and unknown
    // text get 8.
    theme.inputRadius = cardStyle == QLatin1String("rounded") ? 12.0 : 8.0;

    theme.pageTransition = pageTransitionFor(isZuvoLikeMode, platform);
    return theme;
}
