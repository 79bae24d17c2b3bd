#include "core/theme/dynamic_scheme.h"

#include "core/theme/hct.h"
#include "core/theme/tone_contrast.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace material {

namespace {
using tone_contrast::ratioOfTones;

// Tones below 60 prefer a light foreground; only tones up to 49 really allow one.
bool tonePrefersLightForeground(double tone)
{
    return std::round(tone) < 60.0;
}

// The tone nearest to `backgroundTone` that reaches `ratio` against it, on the side that
// suits the background; when neither side reaches it, the side that comes closer.
double foregroundTone(double backgroundTone, double ratio)
{
    const double lighterTone = tone_contrast::lighterUnsafe(backgroundTone, ratio);
    const double darkerTone = tone_contrast::darkerUnsafe(backgroundTone, ratio);
    const double lighterRatio = ratioOfTones(lighterTone, backgroundTone);
    const double darkerRatio = ratioOfTones(darkerTone, backgroundTone);
    if (tonePrefersLightForeground(backgroundTone)) {
        const bool negligibleDifference =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighterTone
                                                                                             : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

// The tone a role would have without any contrast adjustment.
double preferredTone(const ColorRoleRule& rule, bool isDark)
{
    return isDark ? rule.darkTone : rule.lightTone;
}

// The tone that keeps `minContrast` with `backgroundTone`: the preferred one when it already does.
double contrastingTone(double preferred, double backgroundTone, double minContrast)
{
    return ratioOfTones(backgroundTone, preferred) >= minContrast ? preferred
                                                                   : foregroundTone(backgroundTone, minContrast);
}
} // namespace

DynamicScheme::DynamicScheme(bool isDark, std::array<TonalPalette, 6> palettes)
    : m_isDark(isDark), m_palettes(std::move(palettes))
{
}

DynamicScheme DynamicScheme::tonalSpot(Argb seed, bool isDark)
{
    const Hct source = Hct::fromArgb(seed);
    const double hue = source.hue();
    return DynamicScheme(isDark, {
                                     TonalPalette(hue, 36.0),                          // primary
                                     TonalPalette(hue, 16.0),                          // secondary
                                     TonalPalette(sanitizeDegrees(hue + 60.0), 24.0),  // tertiary
                                     TonalPalette(hue, 6.0),                           // neutral
                                     TonalPalette(hue, 8.0),                           // neutral variant
                                     TonalPalette(25.0, 84.0),                         // error
                                 });
}

double DynamicScheme::backgroundTone(const ColorRoleRule& rule) const
{
    if (rule.onHighestSurface)
        return tone(m_isDark ? ColorRole::SurfaceBright : ColorRole::SurfaceDim);
    return tone(*rule.background);
}

double DynamicScheme::tone(ColorRole role) const
{
    const ColorRoleRule& rule = tonalSpotRoleRule(role);
    if (rule.toneDeltaPair)
        return pairedTone(role, rule);

    double answer = preferredTone(rule, m_isDark);
    if (!rule.hasBackground())
        return answer;

    const double background = backgroundTone(rule);
    answer = contrastingTone(answer, background, rule.minContrast);
    if (rule.isBackground && 50.0 <= answer && answer < 60.0)
        answer = ratioOfTones(49.0, background) >= rule.minContrast ? 49.0 : 60.0;

    if (!rule.secondBackground)
        return answer;

    // Drawn on two backgrounds: keep the contrast with both, or pick the side that can.
    const double secondBackground = tone(*rule.secondBackground);
    const double upper = std::max(background, secondBackground);
    const double lower = std::min(background, secondBackground);
    if (ratioOfTones(upper, answer) >= rule.minContrast && ratioOfTones(lower, answer) >= rule.minContrast)
        return answer;
    const double lightOption = tone_contrast::lighter(upper, rule.minContrast);
    const double darkOption = tone_contrast::darker(lower, rule.minContrast);
    if (tonePrefersLightForeground(background) || tonePrefersLightForeground(secondBackground))
        return lightOption < 0.0 ? 100.0 : lightOption;
    if (lightOption >= 0.0 && darkOption < 0.0)
        return lightOption;
    return darkOption < 0.0 ? 0.0 : darkOption;
}

double DynamicScheme::pairedTone(ColorRole role, const ColorRoleRule& rule) const
{
    const ToneDeltaPair& pair = *rule.toneDeltaPair;
    const double background = backgroundTone(rule);
    const bool aIsNearer = pair.polarity == TonePolarity::Nearer || !m_isDark;
    const ColorRole nearer = aIsNearer ? pair.roleA : pair.roleB;
    const ColorRole farther = aIsNearer ? pair.roleB : pair.roleA;
    const ColorRoleRule& nearerRule = tonalSpotRoleRule(nearer);
    const ColorRoleRule& fartherRule = tonalSpotRoleRule(farther);
    // Light schemes move tones down from the background, dark ones up.
    const double expansion = m_isDark ? 1.0 : -1.0;
    const double delta = pair.delta;

    double nearerTone = contrastingTone(preferredTone(nearerRule, m_isDark), background, nearerRule.minContrast);
    double fartherTone = contrastingTone(preferredTone(fartherRule, m_isDark), background, fartherRule.minContrast);

    // Keep the pair at least `delta` apart: first push the farther role out, then pull
    // the nearer one in.
    if ((fartherTone - nearerTone) * expansion < delta) {
        fartherTone = std::clamp(nearerTone + delta * expansion, 0.0, 100.0);
        if ((fartherTone - nearerTone) * expansion < delta)
            nearerTone = std::clamp(fartherTone - delta * expansion, 0.0, 100.0);
    }

    // Leave the 50..59 band, which suits neither light nor dark foregrounds.
    const auto moveNearerOutOfBand = [&] {
        if (expansion > 0) {
            nearerTone = 60.0;
            fartherTone = std::max(fartherTone, nearerTone + delta * expansion);
        } else {
            nearerTone = 49.0;
            fartherTone = std::min(fartherTone, nearerTone + delta * expansion);
        }
    };
    if (50.0 <= nearerTone && nearerTone < 60.0) {
        moveNearerOutOfBand();
    } else if (50.0 <= fartherTone && fartherTone < 60.0) {
        if (pair.stayTogether)
            moveNearerOutOfBand();
        else
            fartherTone = expansion > 0 ? 60.0 : 49.0;
    }
    return role == nearer ? nearerTone : fartherTone;
}

Argb DynamicScheme::argb(ColorRole role) const
{
    return palette(tonalSpotRoleRule(role).palette).tone(tone(role));
}

ColorScheme DynamicScheme::colorScheme() const
{
    // Several roles share a tone of a palette (a container and its fixed role, the light
    // surfaces): each palette tone is solved once.
    struct Solved {
        PaletteKind palette;
        double tone;
        Argb argb;
    };
    std::vector<Solved> solved;
    solved.reserve(kColorRoleCount);
    ColorScheme scheme;
    scheme.setDark(m_isDark);
    for (std::size_t i = 0; i < kColorRoleCount; ++i) {
        const ColorRole role = ColorRole(i);
        const PaletteKind kind = tonalSpotRoleRule(role).palette;
        const double roleTone = tone(role);
        const auto known = std::find_if(solved.begin(), solved.end(), [&](const Solved& entry) {
            return entry.palette == kind && entry.tone == roleTone;
        });
        const Argb argb = known != solved.end() ? known->argb : palette(kind).tone(roleTone);
        if (known == solved.end())
            solved.push_back({kind, roleTone, argb});
        scheme.set(role, argb);
    }
    return scheme;
}

} // namespace material
