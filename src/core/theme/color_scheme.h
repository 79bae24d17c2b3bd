/*
 * Holds a colour scheme as a flat array of ARGB values, one slot per role, beside a light/dark
 * flag. A role's numeric value is its slot, so the enum, the count derived from it and the array
 * must stay in step. Code that fills a scheme can walk the indices from 0 up to the count and cast
 * each back to a role, as DynamicScheme::colorScheme does.
 */
#pragma once

#include "core/theme/color_math.h"

#include <array>
#include <cstddef>

namespace material {

// The colour roles of a Material Design 3 colour scheme.
enum class ColorRole {
    Primary,
    OnPrimary,
    PrimaryContainer,
    OnPrimaryContainer,
    PrimaryFixed,
    PrimaryFixedDim,
    OnPrimaryFixed,
    OnPrimaryFixedVariant,
    Secondary,
    OnSecondary,
    SecondaryContainer,
    OnSecondaryContainer,
    SecondaryFixed,
    SecondaryFixedDim,
    OnSecondaryFixed,
    OnSecondaryFixedVariant,
    Tertiary,
    OnTertiary,
    TertiaryContainer,
    OnTertiaryContainer,
    TertiaryFixed,
    TertiaryFixedDim,
    OnTertiaryFixed,
    OnTertiaryFixedVariant,
    Error,
    OnError,
    ErrorContainer,
    OnErrorContainer,
    Background,
    OnBackground,
    Surface,
    OnSurface,
    SurfaceDim,
    SurfaceBright,
    SurfaceContainerLowest,
    SurfaceContainerLow,
    SurfaceContainer,
    SurfaceContainerHigh,
    SurfaceContainerHighest,
    SurfaceVariant,
    OnSurfaceVariant,
    Outline,
    OutlineVariant,
    Shadow,
    Scrim,
    InverseSurface,
    OnInverseSurface,
    InversePrimary,
    SurfaceTint,
};

// Counts correctly only while SurfaceTint stays last and the values run from 0 without gaps: it is
// 48, giving 49 slots. A role added after it would index past the array.
inline constexpr std::size_t kColorRoleCount = std::size_t(ColorRole::SurfaceTint) + 1;

// One colour per role, light or dark.
class ColorScheme {
public:
    bool isDark() const { return m_isDark; }
    void setDark(bool dark) { m_isDark = dark; }

    // The index is not range-checked, so the role must be one of the enumerators.
    Argb operator[](ColorRole role) const { return m_colors[std::size_t(role)]; }
    void set(ColorRole role, Argb color) { m_colors[std::size_t(role)] = color; }

    // Every role interpolated channel by channel; t = 0 gives `from`. Brightness is that of `to`.
    static ColorScheme lerp(const ColorScheme& from, const ColorScheme& to, double t);

    // Compares the flag too: equal colours with different brightness are unequal schemes.
    bool operator==(const ColorScheme&) const = default;

private:
    // Roles that have not been set read as zero.
    std::array<Argb, kColorRoleCount> m_colors{};
    bool m_isDark = false;
};

} // namespace material
