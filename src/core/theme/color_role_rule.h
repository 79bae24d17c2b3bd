#pragma once

#include "core/theme/color_scheme.h"

#include <optional>

namespace material {

enum class PaletteKind { Primary, Secondary, Tertiary, Neutral, NeutralVariant, Error };

// Which of two paired roles stays nearer to their common background: `Nearer` always the
// first, `Lighter` the first in a light scheme and the second in a dark one.
enum class TonePolarity { Nearer, Lighter };

// Two roles whose tones must stay at least `delta` apart, such as a container and the
// accent drawn beside it. With `stayTogether` both leave the 50..59 band together.
struct ToneDeltaPair {
    ColorRole roleA;
    ColorRole roleB;
    double delta;
    TonePolarity polarity;
    bool stayTogether;
};

// How the tonal-spot scheme derives one role at standard contrast: a palette, a preferred
// tone in light and dark schemes, and the contrast the role must keep with what it is
// drawn on.
struct ColorRoleRule {
    PaletteKind palette;
    double lightTone;
    double darkTone;
    // Roles that other roles are drawn on avoid the 50..59 tones, which suit neither light
    // nor dark foregrounds.
    bool isBackground = false;
    // Drawn on the highest surface of the scheme (surface-dim when light, surface-bright when dark).
    bool onHighestSurface = false;
    // Drawn on this role, and also on the second one when both are set.
    std::optional<ColorRole> background = std::nullopt;
    std::optional<ColorRole> secondBackground = std::nullopt;
    // The least contrast ratio with the background(s).
    double minContrast = 1.0;
    std::optional<ToneDeltaPair> toneDeltaPair = std::nullopt;

    bool hasBackground() const { return onHighestSurface || background.has_value(); }
};

const ColorRoleRule& tonalSpotRoleRule(ColorRole role);

} // namespace material
