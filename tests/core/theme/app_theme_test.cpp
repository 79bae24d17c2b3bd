/*
 * Checks how an AppTheme, a small set of user choices, is turned by toThemeData into the full set
 * of colours, lengths and the page transition that a ThemeData holds. Most tests start from a
 * default theme, change a field or two, convert it and compare the results, either with fixed
 * values or with roles of the generated colour scheme. The last tests cover copyWith, which
 * derives one theme from another, and ThemeData::lerp, which blends two converted themes.
 */
#include "core/theme/app_theme.h"
#include "core/theme/dynamic_scheme.h"

#include <QTest>

using material::Argb;
using material::ColorRole;

namespace {
// Colours are compared as eight hex digits, alpha first and padded with zeros, so that a mismatch
// prints readable colours instead of decimal numbers.
QString hex(Argb argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

// Fields other than the two given keep their defaults, so a difference in the result comes from
// the card style or the element size.
AppTheme themeWith(const QString& cardStyle, const QString& elementSize = QStringLiteral("normal"))
{
    AppTheme theme;
    theme.cardStyle = cardStyle;
    theme.elementSize = elementSize;
    return theme;
}
} // namespace

class AppThemeTest : public QObject {
    Q_OBJECT

private slots:
    void defaultLightTheme()
    {
        const AppTheme theme = AppTheme::defaultTheme();
        QCOMPARE(theme.primaryColorValue, 0xFF0052CCu);
        QCOMPARE(theme.secondaryColorValue, 0xFF6554C0u);
        QCOMPARE(theme.accentColorValue, 0xFF00B8D9u);
        QCOMPARE(theme.appBarColorValue, 0xFF0052CCu);
        QCOMPARE(theme.cardColorValue, 0xFFFFFFFFu);
        QCOMPARE(theme.fontFamily, QStringLiteral("Roboto"));
        QVERIFY(!theme.isDarkMode);
        QCOMPARE(theme.cardStyle, QStringLiteral("rounded"));
        QCOMPARE(theme.elementSize, QStringLiteral("normal"));
        QVERIFY(theme.isZuvoLikeMode);
        QVERIFY(!theme.loginBackgroundImagePath);
        const ThemeData data = theme.toThemeData(TargetPlatform::Linux);

        QVERIFY(!data.isDark);
        QCOMPARE(data.fontFamily, QStringLiteral("Roboto"));
        QCOMPARE(hex(data.cardColor), hex(0xFFFFFFFF));
        // Black at 0x33, which is 51 of 255 or 20 %.
        QCOMPARE(hex(data.cardShadowColor), hex(0x33000000));
        QCOMPARE(data.cardElevation, 4.0);
        QCOMPARE(data.cardRadius, 24.0);
        QCOMPARE(data.cardBorderWidth, 0.0);
        QCOMPARE(data.cardMarginHorizontal, 12.0);
        QCOMPARE(data.cardMarginVertical, 8.0);
        QCOMPARE(data.density, (VisualDensity{0.0, 0.0}));
        QCOMPARE(hex(data.appBarBackground), hex(0xFF0052CC));
        QCOMPARE(hex(data.appBarForeground), hex(0xFFFFFFFF));
        QCOMPARE(data.appBarElevation, 0.0);
        QVERIFY(data.appBarCenterTitle);
        QCOMPARE(hex(data.fabBackground), hex(0xFF0052CC));
        QCOMPARE(hex(data.fabForeground), hex(0xFFFFFFFF));
        QCOMPARE(data.fabElevation, 6.0);
        QCOMPARE(data.fabRadius, 16.0);
        QCOMPARE(hex(data.filledButtonBackground), hex(0xFF0052CC));
        QCOMPARE(data.filledButtonElevation, 2.0);
        QCOMPARE(data.filledButtonPaddingHorizontal, 24.0);
        QCOMPARE(data.filledButtonPaddingVertical, 12.0);
        QCOMPARE(data.filledButtonRadius, 12.0);
        // Black at 0xDD, 221 of 255 or about 87 %; in dark mode the text buttons and icons turn
        // opaque white instead.
        QCOMPARE(hex(data.textButtonForeground), hex(0xDD000000));
        QCOMPARE(hex(data.iconColor), hex(0xDD000000));
        QVERIFY(data.inputFilled);
        QCOMPARE(data.inputRadius, 12.0);
        // The fill follows the scheme instead of a fixed colour: Surface here, SurfaceVariant in
        // dark mode.
        QCOMPARE(hex(data.inputFillColor), hex(data.colorScheme[ColorRole::Surface]));
    }

    void schemeIsTheTonalSpotOfThePrimaryWithSecondaryAndTertiaryReplaced_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The secondary and accent colours are put into the scheme as they are, under Secondary and
    // Tertiary. The roles around them are not recomputed: OnSecondary and the two containers still
    // come from the primary colour's scheme.
    void schemeIsTheTonalSpotOfThePrimaryWithSecondaryAndTertiaryReplaced()
    {
        QFETCH(bool, dark);
        AppTheme theme;
        theme.primaryColorValue = 0xFF36B37E;
        theme.secondaryColorValue = 0xFF112233;
        theme.accentColorValue = 0xFF445566;
        theme.isDarkMode = dark;
        const material::ColorScheme scheme = theme.toThemeData().colorScheme;
        // The seed has to be the same value as primaryColorValue above, since this scheme is the
        // yardstick for the roles that are not replaced.
        const material::ColorScheme generated = material::DynamicScheme::tonalSpot(0xFF36B37E, dark).colorScheme();

        QCOMPARE(scheme.isDark(), dark);
        QCOMPARE(hex(scheme[ColorRole::Secondary]), hex(0xFF112233));
        QCOMPARE(hex(scheme[ColorRole::Tertiary]), hex(0xFF445566));
        // Primary is compared with the generated role and not with the seed: the scheme picks its
        // own tone of that hue, while the raw primary colour is used for the floating and filled
        // buttons.
        for (const ColorRole role : {ColorRole::Primary, ColorRole::OnSecondary, ColorRole::SecondaryContainer,
                                     ColorRole::TertiaryContainer, ColorRole::Surface, ColorRole::Outline})
            QCOMPARE(hex(scheme[role]), hex(generated[role]));
    }

    void cardShapeByStyle_data()
    {
        QTest::addColumn<QString>("cardStyle");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("border");
        QTest::newRow("rounded") << "rounded" << false << 4.0 << 24.0 << false;
        QTest::newRow("elevated") << "elevated" << false << 12.0 << 20.0 << false;
        QTest::newRow("sharp") << "sharp" << false << 0.0 << 12.0 << true;
        // Style names are matched exactly. Unknown text, a different letter case and an empty
        // string share one result: radius 20 without elevation or border.
        QTest::newRow("other text") << "fancy" << false << 0.0 << 20.0 << false;
        QTest::newRow("letter case differs") << "Sharp" << false << 0.0 << 20.0 << false;
        QTest::newRow("empty") << "" << false << 0.0 << 20.0 << false;
        // In dark mode the style decides only the radius. Elevation is 8 and the border is present
        // whatever the style, even for text that is not recognised.
        QTest::newRow("dark rounded") << "rounded" << true << 8.0 << 24.0 << true;
        QTest::newRow("dark elevated") << "elevated" << true << 8.0 << 20.0 << true;
        QTest::newRow("dark sharp") << "sharp" << true << 8.0 << 12.0 << true;
        QTest::newRow("dark other text") << "Sharp" << true << 8.0 << 20.0 << true;
    }

    void cardShapeByStyle()
    {
        QFETCH(QString, cardStyle);
        QFETCH(bool, dark);
        QFETCH(double, elevation);
        QFETCH(double, radius);
        QFETCH(bool, border);
        AppTheme theme = themeWith(cardStyle);
        theme.isDarkMode = dark;
        const ThemeData data = theme.toThemeData();

        QCOMPARE(data.cardElevation, elevation);
        QCOMPARE(data.cardRadius, radius);
        QCOMPARE(data.cardBorderWidth, border ? 1.0 : 0.0);
        // Without a border its colour has no visible effect, so it is left unchecked.
        if (!border)
            return;
        // Dark: the primary colour at 15 %; light "sharp": the outline role at 20 %.
        const Argb expected = dark ? 0x260052CC : ((data.colorScheme[ColorRole::Outline] & 0xFFFFFF) | 0x33000000);
        // 0x26 is 38 of 255, about 15 %, and 0x33 is 51 of 255, 20 %. Masking with 0xFFFFFF
        // removes the outline's own alpha before the new one is put in; otherwise an opaque
        // outline would stay opaque.
        QCOMPARE(hex(data.cardBorderColor), hex(expected));
    }

    // A dark card takes its colour from the scheme, so the chosen card colour must have no
    // influence until the theme is light again.
    void darkCardsIgnoreTheCardColour()
    {
        AppTheme theme;
        theme.cardColorValue = 0xFF123456;
        theme.isDarkMode = true;
        const ThemeData data = theme.toThemeData();

        QCOMPARE(hex(data.cardColor), hex(data.colorScheme[ColorRole::SurfaceContainerHigh]));
        // The dark shadow is the default primary colour at 0x59, 89 of 255 or about 35 %, where
        // the light one is black.
        QCOMPARE(hex(data.cardShadowColor), hex(0x590052CC));
        QCOMPARE(hex(data.textButtonForeground), hex(0xFFFFFFFF));
        QCOMPARE(hex(data.iconColor), hex(0xFFFFFFFF));
        QCOMPARE(hex(data.inputFillColor), hex(data.colorScheme[ColorRole::SurfaceVariant]));
        // Only the flag changes on the same object, which shows that the card colour was ignored
        // by the conversion and not overwritten.
        theme.isDarkMode = false;
        QCOMPARE(hex(theme.toThemeData().cardColor), hex(0xFF123456));
    }

    void marginsAndDensityByElementSize_data()
    {
        QTest::addColumn<QString>("elementSize");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("density");
        QTest::newRow("compact") << "compact" << 8.0 << 6.0 << -2.0;
        QTest::newRow("normal") << "normal" << 12.0 << 8.0 << 0.0;
        // Margins grow from compact through normal to large, but density does not follow that
        // order: it goes -2, 0, -1.
        QTest::newRow("large is denser than normal") << "large" << 16.0 << 12.0 << -1.0;
        // Names are matched exactly here too; what is not recognised gets the values of "normal".
        QTest::newRow("letter case differs") << "Large" << 12.0 << 8.0 << 0.0;
        QTest::newRow("other text") << "huge" << 12.0 << 8.0 << 0.0;
    }

    void marginsAndDensityByElementSize()
    {
        QFETCH(QString, elementSize);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        QFETCH(double, density);
        const ThemeData data = themeWith(QStringLiteral("rounded"), elementSize).toThemeData();
        QCOMPARE(data.cardMarginHorizontal, horizontal);
        QCOMPARE(data.cardMarginVertical, vertical);
        // One number serves both directions, horizontal and vertical.
        QCOMPARE(data.density, (VisualDensity{density, density}));
    }

    void inputRadiusIs12OnlyForRoundedCards()
    {
        QCOMPARE(themeWith(QStringLiteral("rounded")).toThemeData().inputRadius, 12.0);
        QCOMPARE(themeWith(QStringLiteral("elevated")).toThemeData().inputRadius, 8.0);
        QCOMPARE(themeWith(QStringLiteral("sharp")).toThemeData().inputRadius, 8.0);
    }

    // A half-transparent choice, alpha 0x80, has to reach the buttons, the card and the app bar
    // unchanged, while the generated scheme is the same as for an opaque seed.
    void alphaIsKept()
    {
        AppTheme theme;
        theme.primaryColorValue = 0x800052CC;
        theme.cardColorValue = 0x80FFFFFF;
        theme.appBarColorValue = 0x80112233;
        QCOMPARE(theme.primaryColor().alpha(), 0x80);
        QCOMPARE(theme.primaryColor().rgba(), 0x800052CCu);
        const ThemeData data = theme.toThemeData();
        QCOMPARE(hex(data.fabBackground), hex(0x800052CC));
        QCOMPARE(hex(data.filledButtonBackground), hex(0x800052CC));
        QCOMPARE(hex(data.cardColor), hex(0x80FFFFFF));
        QCOMPARE(hex(data.appBarBackground), hex(0x80112233));
        // The seed's alpha does not reach the generated scheme.
        QCOMPARE(hex(data.colorScheme[ColorRole::Primary]),
                 hex(material::DynamicScheme::tonalSpot(0xFF0052CC, false).argb(ColorRole::Primary)));
    }

    // The flag alone decides between flat and raised: 0 when it is set, which is the default, and
    // 2 when it is not.
    void appBarRisesWithoutTheBoardLikeMode()
    {
        AppTheme theme;
        QCOMPARE(theme.toThemeData().appBarElevation, 0.0);
        theme.isZuvoLikeMode = false;
        QCOMPARE(theme.toThemeData().appBarElevation, 2.0);
    }

    // Windows is the one platform where the mode matters, FadeUpwards against Zoom. Linux and
    // macOS keep their transition in both modes.
    void pageTransitions_data()
    {
        QTest::addColumn<bool>("zuvo");
        QTest::addColumn<TargetPlatform>("platform");
        QTest::addColumn<PageTransition>("transition");
        QTest::newRow("board-like, Windows") << true << TargetPlatform::Windows << PageTransition::FadeUpwards;
        QTest::newRow("board-like, Linux") << true << TargetPlatform::Linux << PageTransition::Zoom;
        QTest::newRow("board-like, macOS") << true << TargetPlatform::MacOS << PageTransition::HorizontalSlide;
        QTest::newRow("plain, Windows") << false << TargetPlatform::Windows << PageTransition::Zoom;
        QTest::newRow("plain, Linux") << false << TargetPlatform::Linux << PageTransition::Zoom;
        QTest::newRow("plain, macOS") << false << TargetPlatform::MacOS << PageTransition::HorizontalSlide;
    }

    void pageTransitions()
    {
        QFETCH(bool, zuvo);
        QFETCH(TargetPlatform, platform);
        QFETCH(PageTransition, transition);
        AppTheme theme;
        theme.isZuvoLikeMode = zuvo;
        QCOMPARE(theme.toThemeData(platform).pageTransition, transition);
    }

    void copyWithReplacesOnlyTheGivenFields()
    {
        AppTheme theme;
        // These values differ from the defaults, so a copy that started from a fresh theme instead
        // of this one would be noticed.
        theme.fontFamily = QStringLiteral("Inter");
        theme.cardStyle = QStringLiteral("sharp");
        theme.loginBackgroundImagePath = QStringLiteral("C:/images/fond.png");

        const AppTheme unchanged = theme.copyWith();
        QCOMPARE(unchanged, theme);

        // The arguments are the primary colour and the dark flag, in that order; the ones left out
        // keep the source's values.
        const AppTheme changed = theme.copyWith(0xFFE91E63u, true);
        QCOMPARE(changed.primaryColorValue, 0xFFE91E63u);
        QVERIFY(changed.isDarkMode);
        // The expected theme is built by hand and compared as a whole, so a field changed by
        // accident fails the test as well.
        AppTheme expected = theme;
        expected.primaryColorValue = 0xFFE91E63u;
        expected.isDarkMode = true;
        QCOMPARE(changed, expected);
        QCOMPARE(changed.loginBackgroundImagePath, std::optional<QString>(QStringLiteral("C:/images/fond.png")));
    }

    void lerpMovesColoursAndLengthsAndSwitchesTheRest()
    {
        AppTheme light;
        AppTheme dark = light.copyWith(0xFFFF5630u, true);
        dark.fontFamily = QStringLiteral("Inter");
        const ThemeData from = light.toThemeData();
        const ThemeData to = dark.toThemeData();

        QCOMPARE(hex(ThemeData::lerp(from, to, 0.0).colorScheme[ColorRole::Primary]), hex(from.colorScheme[ColorRole::Primary]));
        QCOMPARE(ThemeData::lerp(from, to, 0.0).cardElevation, from.cardElevation);
        // At 1 the whole result must equal the target, without rounding left over in colours or
        // lengths.
        QCOMPARE(ThemeData::lerp(from, to, 1.0), to);

        const ThemeData half = ThemeData::lerp(from, to, 0.5);
        // Values that cannot be blended, such as the flag and the font name, already belong to the
        // target at 0.5.
        QVERIFY(half.isDark);
        QCOMPARE(half.fontFamily, QStringLiteral("Inter"));
        QCOMPARE(half.cardElevation, 6.0); // 4 -> 8
        // Halfway from no border in light mode to a border of 1 in dark mode.
        QCOMPARE(half.cardBorderWidth, 0.5);
        QCOMPARE(hex(half.fabBackground), hex(material::lerpArgb(0xFF0052CC, 0xFFFF5630, 0.5)));
        // Alpha is blended like the other channels, and halves round up. Alpha: 255 and 0 give
        // 127.5, so 0x80; red: 0 and 255 give 0x80; green: 82 and 86 give 84, 0x54; blue: 204 and
        // 48 give 126, 0x7E.
        QCOMPARE(hex(material::lerpArgb(0xFF0052CC, 0x00FF5630, 0.5)), hex(0x8080547E));
    }
};

QTEST_APPLESS_MAIN(AppThemeTest)
#include "app_theme_test.moc"
