/*
 * Holds the table that tells, for each colour role, which palette it draws from, its tone in light
 * and dark mode and what it must contrast with. Small helpers build one kind of rule each,
 * addAccent uses them to fill eight neighbouring roles at once, and the rest are set one by one.
 * The table is built at the first lookup and only read afterwards. It holds starting tones and
 * constraints; no colour is computed here.
 */
#include "core/theme/color_role_rule.h"

#include <array>

namespace material {

namespace {
using R = ColorRole;
using P = PaletteKind;

// Contrast ratios the roles keep at standard contrast.
constexpr double kText = 7.0;          // text and icons on their container or accent
constexpr double kAccent = 4.5;        // accents on the surface, secondary text
constexpr double kOnBackground = 3.0;  // text on the legacy background role
constexpr double kOutline = 3.0;       // outlines against the surface
// Two equal colours have a ratio of 1, so any pair meets this minimum.
constexpr double kNoMinimum = 1.0;     // containers and faint outlines

// A role that others are drawn on. It names no background of its own, so its rule asks for no
// contrast.
ColorRoleRule surfaceRole(P palette, double light, double dark)
{
    return {.palette = palette, .lightTone = light, .darkTone = dark, .isBackground = true};
}

ColorRoleRule plainRole(P palette, double light, double dark)
{
    return {.palette = palette, .lightTone = light, .darkTone = dark};
}

// Names no single background but sets onHighestSurface, as these roles may lie on any of the
// surface tones.
ColorRoleRule onSurfaceRole(P palette, double light, double dark, double minContrast)
{
    return {.palette = palette, .lightTone = light, .darkTone = dark, .onHighestSurface = true,
            .minContrast = minContrast};
}

ColorRoleRule onRole(P palette, double light, double dark, R background, double minContrast)
{
    return {.palette = palette, .lightTone = light, .darkTone = dark, .background = background,
            .minContrast = minContrast};
}

// For a role that is both sides at once: it carries content, so it is a background, and it lies on
// a surface itself. The pair ties its tone to a partner's.
ColorRoleRule pairedRole(P palette, double light, double dark, double minContrast, ToneDeltaPair pair)
{
    return {.palette = palette, .lightTone = light, .darkTone = dark, .isBackground = true,
            .onHighestSurface = true, .minContrast = minContrast, .toneDeltaPair = pair};
}

// One tone serves both modes, because the fixed roles beneath it don't change with the mode. Both
// are named as backgrounds, so the text is meant to suit either.
ColorRoleRule onFixedRole(P palette, double tone, R fixedDim, R fixed, double minContrast)
{
    return {.palette = palette, .lightTone = tone, .darkTone = tone, .background = fixedDim,
            .secondBackground = fixed, .minContrast = minContrast};
}

// The eight roles of one accent follow each other in ColorRole: the accent, its "on" role,
// its container and "on" container, then fixed, fixed-dim, on-fixed and on-fixed-variant.
void addAccent(std::array<ColorRoleRule, kColorRoleCount>& rules, P palette, R accent)
{
    // Plain arithmetic on the enum: for Primary, role(2) is its container and role(7)
    // OnPrimaryFixedVariant. Reordering ColorRole would put rules on the wrong roles.
    const auto role = [accent](int offset) { return R(int(accent) + offset); };
    const R container = role(2);
    const R fixed = role(4);
    const R fixedDim = role(5);
    // Both members of a pair get the same pair object, so either rule leads to its partner and to
    // the same difference of 10 tones.
    const ToneDeltaPair containerPair{container, accent, 10.0, TonePolarity::Nearer, false};
    const ToneDeltaPair fixedPair{fixed, fixedDim, 10.0, TonePolarity::Lighter, true};

    // The accent must stand out from the surface by 4.5, while its container below has no minimum
    // and may stay faint.
    rules[std::size_t(role(0))] = pairedRole(palette, 40, 80, kAccent, containerPair);
    rules[std::size_t(role(1))] = onRole(palette, 100, 20, accent, kText);
    rules[std::size_t(role(2))] = pairedRole(palette, 90, 30, kNoMinimum, containerPair);
    rules[std::size_t(role(3))] = onRole(palette, 10, 90, container, kText);
    rules[std::size_t(role(4))] = pairedRole(palette, 90, 90, kNoMinimum, fixedPair);
    rules[std::size_t(role(5))] = pairedRole(palette, 80, 80, kNoMinimum, fixedPair);
    rules[std::size_t(role(6))] = onFixedRole(palette, 10, fixedDim, fixed, kText);
    rules[std::size_t(role(7))] = onFixedRole(palette, 30, fixedDim, fixed, kAccent);
}

// Checks that the first and last role of each accent are 7 apart, as addAccent assumes. The order
// of the six between is not checked, so it must be kept by hand.
static_assert(int(ColorRole::OnPrimaryFixedVariant) - int(ColorRole::Primary) == 7);
static_assert(int(ColorRole::OnSecondaryFixedVariant) - int(ColorRole::Secondary) == 7);
static_assert(int(ColorRole::OnTertiaryFixedVariant) - int(ColorRole::Tertiary) == 7);

// The array starts with default rules, and a role without an entry below would silently keep one.
// A new ColorRole therefore needs a line here.
std::array<ColorRoleRule, kColorRoleCount> buildTonalSpotRules()
{
    std::array<ColorRoleRule, kColorRoleCount> rules{};
    addAccent(rules, P::Primary, R::Primary);
    addAccent(rules, P::Secondary, R::Secondary);
    addAccent(rules, P::Tertiary, R::Tertiary);

    // Error gets the same tones and pairing as an accent but only the first four roles, so
    // addAccent, which writes eight, cannot be used: it would overwrite the roles that follow.
    const ToneDeltaPair errorPair{R::ErrorContainer, R::Error, 10.0, TonePolarity::Nearer, false};
    rules[std::size_t(R::Error)] = pairedRole(P::Error, 40, 80, kAccent, errorPair);
    rules[std::size_t(R::OnError)] = onRole(P::Error, 100, 20, R::Error, kText);
    rules[std::size_t(R::ErrorContainer)] = pairedRole(P::Error, 90, 30, kNoMinimum, errorPair);
    rules[std::size_t(R::OnErrorContainer)] = onRole(P::Error, 10, 90, R::ErrorContainer, kText);

    rules[std::size_t(R::Background)] = surfaceRole(P::Neutral, 98, 6);
    rules[std::size_t(R::OnBackground)] = onRole(P::Neutral, 10, 90, R::Background, kOnBackground);
    rules[std::size_t(R::Surface)] = surfaceRole(P::Neutral, 98, 6);
    rules[std::size_t(R::OnSurface)] = onSurfaceRole(P::Neutral, 10, 90, kText);
    rules[std::size_t(R::SurfaceDim)] = surfaceRole(P::Neutral, 87, 6);
    rules[std::size_t(R::SurfaceBright)] = surfaceRole(P::Neutral, 98, 24);
    // From Lowest to Highest the containers step away from the extreme: light tones fall from 100
    // to 90, dark tones rise from 4 to 22.
    rules[std::size_t(R::SurfaceContainerLowest)] = surfaceRole(P::Neutral, 100, 4);
    rules[std::size_t(R::SurfaceContainerLow)] = surfaceRole(P::Neutral, 96, 10);
    rules[std::size_t(R::SurfaceContainer)] = surfaceRole(P::Neutral, 94, 12);
    rules[std::size_t(R::SurfaceContainerHigh)] = surfaceRole(P::Neutral, 92, 17);
    rules[std::size_t(R::SurfaceContainerHighest)] = surfaceRole(P::Neutral, 90, 22);
    rules[std::size_t(R::SurfaceVariant)] = surfaceRole(P::NeutralVariant, 90, 30);
    rules[std::size_t(R::OnSurfaceVariant)] = onSurfaceRole(P::NeutralVariant, 30, 80, kAccent);
    rules[std::size_t(R::Outline)] = onSurfaceRole(P::NeutralVariant, 50, 60, kOutline);
    rules[std::size_t(R::OutlineVariant)] = onSurfaceRole(P::NeutralVariant, 80, 30, kNoMinimum);
    rules[std::size_t(R::Shadow)] = plainRole(P::Neutral, 0, 0);
    rules[std::size_t(R::Scrim)] = plainRole(P::Neutral, 0, 0);
    // Tones run against the mode, dark (20) in light mode and light (90) in dark mode. The two
    // roles after it name it as their background, so their tones are reversed as well.
    rules[std::size_t(R::InverseSurface)] = plainRole(P::Neutral, 20, 90);
    rules[std::size_t(R::OnInverseSurface)] = onRole(P::Neutral, 95, 20, R::InverseSurface, kText);
    rules[std::size_t(R::InversePrimary)] = onRole(P::Primary, 80, 40, R::InverseSurface, kAccent);
    // Shares palette and tones with Primary, but has no pair and no minimum contrast, so nothing
    // in its rule asks for these tones to shift.
    rules[std::size_t(R::SurfaceTint)] = surfaceRole(P::Primary, 40, 80);
    return rules;
}
} // namespace

const ColorRoleRule& tonalSpotRoleRule(ColorRole role)
{
    // Built once, on the first call, even when threads call together. The returned reference stays
    // valid until the program ends. The index is not checked, so role must be a real ColorRole
    // below kColorRoleCount.
    static const std::array<ColorRoleRule, kColorRoleCount> rules = buildTonalSpotRules();
    return rules[std::size_t(role)];
}

} // namespace material
