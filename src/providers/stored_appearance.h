#pragma once

#include "core/result.h"
#include "core/theme/app_theme.h"

#include <QLatin1String>

#include <array>

class PreferenceStore;

// Where the appearance record lives in the preference store: one key per AppTheme field.
namespace StoredAppearance {

inline constexpr QLatin1String kPrimaryColor{"plenora_primary_color"};
inline constexpr QLatin1String kSecondaryColor{"plenora_secondary_color"};
inline constexpr QLatin1String kAccentColor{"plenora_accent_color"};
inline constexpr QLatin1String kAppBarColor{"plenora_app_bar_color"};
inline constexpr QLatin1String kCardColor{"plenora_card_color"};
inline constexpr QLatin1String kFontFamily{"plenora_font_family"};
inline constexpr QLatin1String kIsDarkMode{"plenora_is_dark_mode"};
inline constexpr QLatin1String kCardStyle{"plenora_card_style"};
inline constexpr QLatin1String kElementSize{"plenora_element_size"};
inline constexpr QLatin1String kZuvoMode{"plenora_zuvo_mode"};
inline constexpr QLatin1String kLoginBackgroundImage{"plenora_login_bg_image"};

// The eleven keys in the order of the AppTheme fields they fill.
inline constexpr std::array<QLatin1String, 11> kKeys{
    kPrimaryColor, kSecondaryColor, kAccentColor, kAppBarColor, kCardColor, kFontFamily,
    kIsDarkMode,   kCardStyle,      kElementSize, kZuvoMode,    kLoginBackgroundImage,
};

// The stored appearance, each absent key taking the default. Fails on the first value
// stored with another type than its field's.
Result<AppTheme> read(const PreferenceStore& store);

} // namespace StoredAppearance
