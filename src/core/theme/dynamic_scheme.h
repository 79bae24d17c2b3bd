#pragma once

#include "core/theme/color_role_rule.h"
#include "core/theme/color_scheme.h"
#include "core/theme/tonal_palette.h"

#include <array>

namespace material {

// A Material Design 3 scheme built from a seed colour: six tonal palettes and, for every
// role, a tone chosen from the role's preferred tone and the contrast it must keep with
// what it is drawn on (standard contrast level).
class DynamicScheme {
public:
    // The tonal-spot variant: a calm primary palette of the seed's hue at chroma 36, a
    // muted secondary (chroma 16), a tertiary rotated 60 degrees (chroma 24) and near-grey
    // neutrals (chroma 6 and 8).
    static DynamicScheme tonalSpot(Argb seed, bool isDark);

    bool isDark() const { return m_isDark; }
    const TonalPalette& palette(PaletteKind kind) const { return m_palettes[std::size_t(kind)]; }

    double tone(ColorRole role) const;
    Argb argb(ColorRole role) const;
    ColorScheme colorScheme() const;

private:
    DynamicScheme(bool isDark, std::array<TonalPalette, 6> palettes);

    double backgroundTone(const ColorRoleRule& rule) const;
    double pairedTone(ColorRole role, const ColorRoleRule& rule) const;

    bool m_isDark;
    std::array<TonalPalette, 6> m_palettes;
};

} // namespace material
