/*
 * Builds the appearance by laying the stored values over the default theme, and returns either the
 * complete record or an error.
 */
#include "providers/stored_appearance.h"

#include "providers/preference_reader.h"

namespace StoredAppearance {

Result<AppTheme> read(const PreferenceStore& store)
{
    AppTheme theme = AppTheme::defaultTheme();
    PreferenceReader reader(store);
    reader.readColor(kPrimaryColor, theme.primaryColorValue);
    reader.readColor(kSecondaryColor, theme.secondaryColorValue);
    reader.readColor(kAccentColor, theme.accentColorValue);
    reader.readColor(kAppBarColor, theme.appBarColorValue);
    reader.readColor(kCardColor, theme.cardColorValue);
    reader.readText(kFontFamily, theme.fontFamily);
    reader.readFlag(kIsDarkMode, theme.isDarkMode);
    reader.readText(kCardStyle, theme.cardStyle);
    reader.readText(kElementSize, theme.elementSize);
    reader.readFlag(kZuvoMode, theme.isZuvoLikeMode);
    reader.readOptionalText(kLoginBackgroundImage, theme.loginBackgroundImagePath);
    // One check after the whole run covers the eleven reads, so a bad value in one of them
    // discards the record instead of returning it half filled.
    if (!reader.ok())
        return Error{reader.error()};
    return theme;
}

} // namespace StoredAppearance
