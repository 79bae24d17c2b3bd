/*
 * The checks here pin the colour math to published reference values, from the CAM16 and HCT
 * conversions up through tonal palettes, contrast helpers and complete tonal spot schemes. For the
 * table-driven tests, Qt Test first runs the function ending in _data, which declares columns and
 * adds rows, and then runs the function of the same base name once per row. Rows reach the test
 * body through QFETCH, which looks a column up by its name and type, so both must agree in the two
 * functions. The tests share no mutable state and can run in any order.
 */
#include "core/theme/cam16.h"
#include "core/theme/color_math.h"
#include "core/theme/contrast.h"
#include "core/theme/dynamic_scheme.h"
#include "core/theme/hct.h"
#include "core/theme/tonal_palette.h"
#include "core/theme/tone_contrast.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace material;

// This lets a ColorRole travel through QVariant, which addColumn and QFETCH rely on. The macro
// specialises a template, so it has to stand at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(material::ColorRole)

namespace {
using R = ColorRole;

// Pads to eight digits in base 16, so a value of 0x3c becomes "0000003c". Comparing these strings
// makes a failed QCOMPARE print both colours as readable hex instead of decimal integers.
QString hex(Argb argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

// Pairs a role with the colour a reference scheme gives it. The seed and the brightness are not
// stored here; they belong to the whole table and are passed to addSchemeRows.
struct ExpectedRole {
    // Used to look the colour up in the finished scheme.
    ColorRole role;
    // Used just for the row label, so a typo here changes the test output but not what is
    // compared.
    const char* name;
    // Includes the alpha byte, which is ff throughout the tables and takes part in the comparison.
    Argb argb;
};

// ColorScheme.fromSeed(seedColor: Colors.blue) in Flutter's color_scheme_test.dart.
const std::vector<ExpectedRole> kFlutterBlueLight = {
    {R::Primary, "primary", 0xff36618e},
    {R::OnPrimary, "onPrimary", 0xffffffff},
    {R::PrimaryContainer, "primaryContainer", 0xffd1e4ff},
    {R::OnPrimaryContainer, "onPrimaryContainer", 0xff001d36},
    {R::PrimaryFixed, "primaryFixed", 0xffd1e4ff},
    {R::PrimaryFixedDim, "primaryFixedDim", 0xffa0cafd},
    {R::OnPrimaryFixed, "onPrimaryFixed", 0xff001d36},
    {R::OnPrimaryFixedVariant, "onPrimaryFixedVariant", 0xff194975},
    {R::Secondary, "secondary", 0xff535f70},
    {R::OnSecondary, "onSecondary", 0xffffffff},
    {R::SecondaryContainer, "secondaryContainer", 0xffd7e3f7},
    {R::OnSecondaryContainer, "onSecondaryContainer", 0xff101c2b},
    {R::SecondaryFixed, "secondaryFixed", 0xffd7e3f7},
    {R::SecondaryFixedDim, "secondaryFixedDim", 0xffbbc7db},
    {R::OnSecondaryFixed, "onSecondaryFixed", 0xff101c2b},
    {R::OnSecondaryFixedVariant, "onSecondaryFixedVariant", 0xff3b4858},
    {R::Tertiary, "tertiary", 0xff6b5778},
    {R::OnTertiary, "onTertiary", 0xffffffff},
    {R::TertiaryContainer, "tertiaryContainer", 0xfff2daff},
    {R::OnTertiaryContainer, "onTertiaryContainer", 0xff251431},
    {R::TertiaryFixed, "tertiaryFixed", 0xfff2daff},
    {R::TertiaryFixedDim, "tertiaryFixedDim", 0xffd6bee4},
    {R::OnTertiaryFixed, "onTertiaryFixed", 0xff251431},
    {R::OnTertiaryFixedVariant, "onTertiaryFixedVariant", 0xff523f5f},
    {R::Error, "error", 0xffba1a1a},
    {R::OnError, "onError", 0xffffffff},
    {R::ErrorContainer, "errorContainer", 0xffffdad6},
    {R::OnErrorContainer, "onErrorContainer", 0xff410002},
    {R::Outline, "outline", 0xff73777f},
    {R::OutlineVariant, "outlineVariant", 0xffc3c7cf},
    {R::Background, "background", 0xfff8f9ff},
    {R::OnBackground, "onBackground", 0xff191c20},
    {R::Surface, "surface", 0xfff8f9ff},
    {R::SurfaceBright, "surfaceBright", 0xfff8f9ff},
    {R::SurfaceDim, "surfaceDim", 0xffd8dae0},
    {R::SurfaceContainerLowest, "surfaceContainerLowest", 0xffffffff},
    {R::SurfaceContainerLow, "surfaceContainerLow", 0xfff2f3fa},
    {R::SurfaceContainer, "surfaceContainer", 0xffeceef4},
    {R::SurfaceContainerHigh, "surfaceContainerHigh", 0xffe6e8ee},
    {R::SurfaceContainerHighest, "surfaceContainerHighest", 0xffe1e2e8},
    {R::OnSurface, "onSurface", 0xff191c20},
    {R::SurfaceVariant, "surfaceVariant", 0xffdfe2eb},
    {R::OnSurfaceVariant, "onSurfaceVariant", 0xff43474e},
    {R::InverseSurface, "inverseSurface", 0xff2e3135},
    {R::OnInverseSurface, "onInverseSurface", 0xffeff0f7},
    {R::InversePrimary, "inversePrimary", 0xffa0cafd},
    {R::Shadow, "shadow", 0xff000000},
    {R::Scrim, "scrim", 0xff000000},
    {R::SurfaceTint, "surfaceTint", 0xff36618e},
};

// ColorScheme.fromSeed(seedColor: Colors.blue, brightness: Brightness.dark), same file.
const std::vector<ExpectedRole> kFlutterBlueDark = {
    {R::Primary, "primary", 0xffa0cafd},
    {R::OnPrimary, "onPrimary", 0xff003258},
    {R::PrimaryContainer, "primaryContainer", 0xff194975},
    {R::OnPrimaryContainer, "onPrimaryContainer", 0xffd1e4ff},
    {R::PrimaryFixed, "primaryFixed", 0xffd1e4ff},
    {R::PrimaryFixedDim, "primaryFixedDim", 0xffa0cafd},
    {R::OnPrimaryFixed, "onPrimaryFixed", 0xff001d36},
    {R::OnPrimaryFixedVariant, "onPrimaryFixedVariant", 0xff194975},
    {R::Secondary, "secondary", 0xffbbc7db},
    {R::OnSecondary, "onSecondary", 0xff253140},
    {R::SecondaryContainer, "secondaryContainer", 0xff3b4858},
    {R::OnSecondaryContainer, "onSecondaryContainer", 0xffd7e3f7},
    {R::SecondaryFixed, "secondaryFixed", 0xffd7e3f7},
    {R::SecondaryFixedDim, "secondaryFixedDim", 0xffbbc7db},
    {R::OnSecondaryFixed, "onSecondaryFixed", 0xff101c2b},
    {R::OnSecondaryFixedVariant, "onSecondaryFixedVariant", 0xff3b4858},
    {R::Tertiary, "tertiary", 0xffd6bee4},
    {R::OnTertiary, "onTertiary", 0xff3b2948},
    {R::TertiaryContainer, "tertiaryContainer", 0xff523f5f},
    {R::OnTertiaryContainer, "onTertiaryContainer", 0xfff2daff},
    {R::TertiaryFixed, "tertiaryFixed", 0xfff2daff},
    {R::TertiaryFixedDim, "tertiaryFixedDim", 0xffd6bee4},
    {R::OnTertiaryFixed, "onTertiaryFixed", 0xff251431},
    {R::OnTertiaryFixedVariant, "onTertiaryFixedVariant", 0xff523f5f},
    {R::Error, "error", 0xffffb4ab},
    {R::OnError, "onError", 0xff690005},
    {R::ErrorContainer, "errorContainer", 0xff93000a},
    {R::OnErrorContainer, "onErrorContainer", 0xffffdad6},
    {R::Outline, "outline", 0xff8d9199},
    {R::OutlineVariant, "outlineVariant", 0xff43474e},
    {R::Background, "background", 0xff111418},
    {R::OnBackground, "onBackground", 0xffe1e2e8},
    {R::Surface, "surface", 0xff111418},
    {R::SurfaceDim, "surfaceDim", 0xff111418},
    {R::SurfaceBright, "surfaceBright", 0xff36393e},
    {R::SurfaceContainerLowest, "surfaceContainerLowest", 0xff0b0e13},
    {R::SurfaceContainerLow, "surfaceContainerLow", 0xff191c20},
    {R::SurfaceContainer, "surfaceContainer", 0xff1d2024},
    {R::SurfaceContainerHigh, "surfaceContainerHigh", 0xff272a2f},
    {R::SurfaceContainerHighest, "surfaceContainerHighest", 0xff32353a},
    {R::OnSurface, "onSurface", 0xffe1e2e8},
    {R::SurfaceVariant, "surfaceVariant", 0xff43474e},
    {R::OnSurfaceVariant, "onSurfaceVariant", 0xffc3c7cf},
    {R::InverseSurface, "inverseSurface", 0xffe1e2e8},
    {R::OnInverseSurface, "onInverseSurface", 0xff2e3135},
    {R::InversePrimary, "inversePrimary", 0xff36618e},
    {R::Shadow, "shadow", 0xff000000},
    {R::Scrim, "scrim", 0xff000000},
    {R::SurfaceTint, "surfaceTint", 0xffa0cafd},
};

// SchemeTonalSpot(Hct(0xff0000ff), isDark, 0.0) in Material Color Utilities' scheme_tonal_spot_test.
const std::vector<ExpectedRole> kUtilitiesBlueLight = {
    {R::Primary, "primary", 0xff555992},
    {R::PrimaryContainer, "primaryContainer", 0xffe0e0ff},
    {R::OnPrimaryContainer, "onPrimaryContainer", 0xff11144b},
    {R::Surface, "surface", 0xfffbf8ff},
    {R::OnSurface, "onSurface", 0xff1b1b21},
    {R::OnSecondary, "onSecondary", 0xffffffff},
    {R::OnTertiary, "onTertiary", 0xffffffff},
    {R::OnError, "onError", 0xffffffff},
};

// Dark counterpart of the table above, for the same seed. The role sets differ slightly: this one
// also has OnTertiaryContainer.
const std::vector<ExpectedRole> kUtilitiesBlueDark = {
    {R::Primary, "primary", 0xffbec2ff},
    {R::PrimaryContainer, "primaryContainer", 0xff3e4278},
    {R::OnPrimaryContainer, "onPrimaryContainer", 0xffe0e0ff},
    {R::OnTertiaryContainer, "onTertiaryContainer", 0xffffd8ee},
    {R::OnSecondary, "onSecondary", 0xff2e2f42},
    {R::OnTertiary, "onTertiary", 0xff46263b},
    {R::OnError, "onError", 0xff690005},
    {R::Surface, "surface", 0xff131318},
    {R::OnSurface, "onSurface", 0xffe4e1e9},
};

// Turns a table into test rows named after the prefix and the role, such as "2196f3 light
// primary". It must be called from a _data function once the four columns exist, because the
// values are streamed in column order: seed, dark, role, expected.
void addSchemeRows(const char* prefix, Argb seed, bool dark, const std::vector<ExpectedRole>& roles)
{
    // The prefix keeps labels distinct, as several tables contain the same role.
    for (const ExpectedRole& expected : roles)
        QTest::addRow("%s %s", prefix, expected.name) << seed << dark << expected.role << expected.argb;
}
} // namespace

// Private slots are what Qt Test discovers and runs, so a new test has to be declared under that
// section. There are no init or cleanup slots, since each test builds its inputs itself.
class ColorScienceTest : public QObject {
    Q_OBJECT

private slots:
    // Material Color Utilities, hct_test: cam_red, cam_green, cam_blue, cam_white, cam_black.
    void cam16MatchesReference_data()
    {
        // The order of these declarations is the order in which the rows below stream their
        // values. For red, that reads J 46.445, chroma 113.357, hue 27.408, M 89.494, s 91.889 and
        // Q 105.988.
        QTest::addColumn<Argb>("argb");
        QTest::addColumn<double>("j");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("q");
        // The Argb conversion gives the streamed value the column's type; Qt Test rejects a row
        // whose value type differs from the declared one.
        QTest::newRow("red") << Argb(0xffff0000) << 46.445 << 113.357 << 27.408 << 89.494 << 91.889 << 105.988;
        QTest::newRow("green") << Argb(0xff00ff00) << 79.331 << 108.410 << 142.139 << 85.587 << 78.604 << 138.520;
        QTest::newRow("blue") << Argb(0xff0000ff) << 25.465 << 87.230 << 282.788 << 68.867 << 93.674 << 78.481;
        // White is not perfectly neutral in this model: it keeps a chroma of 2.869, so its hue of
        // 209.492 is a real result to check.
        QTest::newRow("white") << Argb(0xffffffff) << 100.0 << 2.869 << 209.492 << 2.265 << 12.068 << 155.521;
        // Black is the degenerate case, where zero lightness could lead to divisions by zero. The
        // expected values are plain zeros.
        QTest::newRow("black") << Argb(0xff000000) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void cam16MatchesReference()
    {
        QFETCH(Argb, argb);
        QFETCH(double, j);
        QFETCH(double, chroma);
        QFETCH(double, hue);
        QFETCH(double, m);
        QFETCH(double, s);
        QFETCH(double, q);
        const Cam16 cam = Cam16::fromArgb(argb);
        const auto report = [](const char* name, double actual) {
            return qPrintable(QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(actual, 0, 'f', 4));
        };
        // The references have three decimals, hence the tolerance: J for red may lie between
        // 46.444 and 46.446. A NaN fails too, because comparing it with less-than gives false.
        QVERIFY2(std::abs(cam.j - j) < 0.001, report("J", cam.j));
        QVERIFY2(std::abs(cam.chroma - chroma) < 0.001, report("chroma", cam.chroma));
        // The difference is not wrapped at 360, so a hue of 359.9995 would not pass for black's
        // expected 0.
        QVERIFY2(std::abs(cam.hue - hue) < 0.001, report("hue", cam.hue));
        QVERIFY2(std::abs(cam.m - m) < 0.001, report("M", cam.m));
        QVERIFY2(std::abs(cam.s - s) < 0.001, report("s", cam.s));
        QVERIFY2(std::abs(cam.q - q) < 0.001, report("Q", cam.q));
    }

    // hct_test, gamutMap_*: solving a colour's own hue, chroma and tone gives it back.
    void hctSolverGivesBackTheColour_data()
    {
        QTest::addColumn<Argb>("argb");
        // Pure red, green and blue are corners of the sRGB cube, so the solver has to land right
        // on the gamut boundary.
        QTest::newRow("red") << Argb(0xffff0000);
        QTest::newRow("green") << Argb(0xff00ff00);
        QTest::newRow("blue") << Argb(0xff0000ff);
        // White and the grey cover colours with little chroma, where hue hardly affects the
        // result.
        QTest::newRow("white") << Argb(0xffffffff);
        QTest::newRow("mid grey") << Argb(0xff777777);
        // An ordinary saturated colour, with one channel at zero and the others inside the range.
        QTest::newRow("seed 0052cc") << Argb(0xff0052cc);
    }

    void hctSolverGivesBackTheColour()
    {
        QFETCH(Argb, argb);
        const Hct hct = Hct::fromArgb(argb);
        // The comparison is exact: after solving in floating point, rounding to 8-bit channels
        // must give the very same colour, with no tolerance of one step.
        QCOMPARE(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
    }

    // palettes_test, "tones of blue": tones 30 and below lie outside sRGB at this chroma,
    // so they exercise the bisection to the gamut boundary.
    void tonalPaletteOfBlue_data()
    {
        QTest::addColumn<double>("tone");
        QTest::addColumn<Argb>("argb");
        // The rows span the full tone range. Both ends are independent of hue and chroma: tone 0
        // is black and tone 100 is white, even for a strongly coloured palette.
        const std::pair<double, Argb> tones[] = {
            {0, 0xff000000},  {3, 0xff00003c},  {10, 0xff00006e}, {20, 0xff0001ac}, {30, 0xff0000ef},
            {40, 0xff343dff}, {50, 0xff5a64ff}, {60, 0xff7c84ff}, {70, 0xff9da3ff}, {80, 0xffbec2ff},
            {90, 0xffe0e0ff}, {95, 0xfff1efff}, {99, 0xfffffbff}, {100, 0xffffffff},
        };
        // The tone is converted to int for the label because %d reads an int from the variable
        // arguments; passing the double itself would be undefined behaviour.
        for (const auto& [tone, argb] : tones)
            QTest::addRow("tone %d", int(tone)) << tone << argb;
    }

    void tonalPaletteOfBlue()
    {
        QFETCH(double, tone);
        QFETCH(Argb, argb);
        // Hue and chroma come from pure blue and stay fixed, so the tone is the one input that
        // changes between rows.
        const Hct blue = Hct::fromArgb(0xff0000ff);
        QCOMPARE(hex(TonalPalette(blue.hue(), blue.chroma()).tone(tone)), hex(argb));
    }

    void toneContrast()
    {
        // contrast_test: out-of-range tones clamp; unreachable ratios give -1.
        QCOMPARE(std::round(tone_contrast::ratioOfTones(-10.0, 110.0) * 1000) / 1000, 21.0);
        // Contrast is (Y1 + 5) / (Y2 + 5) on luminances from 0 to 100. Tone 90 has a luminance of
        // about 76.3, so even white gives just 105 / 81.3, or about 1.29, far below 10.
        QCOMPARE(tone_contrast::lighter(90.0, 10.0), -1.0);
        // The mirror case: tone 10 has a luminance of about 1.13, so black gives 6.13 / 5, or
        // about 1.23, and 20 is out of reach.
        QCOMPARE(tone_contrast::darker(10.0, 20.0), -1.0);
        // The Unsafe variants answer with the end of the scale instead of -1, so a caller gets a
        // usable tone but no promise that the ratio is met.
        QCOMPARE(tone_contrast::lighterUnsafe(100.0, 2.0), 100.0);
        QCOMPARE(tone_contrast::darkerUnsafe(0.0, 2.0), 0.0);
        // A reachable ratio is reached.
        for (const double tone : {0.0, 20.0, 40.0}) {
            // These tones are dark enough for 4.5 to exist above them. At 40 the luminance is
            // about 11.3, and white gives 105 / 16.3, or about 6.5.
            const double lighter = tone_contrast::lighter(tone, 4.5);
            QVERIFY(lighter > tone);
            QVERIFY(tone_contrast::ratioOfTones(tone, lighter) >= 4.5);
        }
        // Tone 50 is close to the limit for going darker: its luminance is about 18.4, so black
        // gives 23.4 / 5, or about 4.7, just over 4.5.
        for (const double tone : {50.0, 70.0, 90.0}) {
            const double darker = tone_contrast::darker(tone, 4.5);
            // The lower bound matters because the failure value -1 would otherwise pass as a tone
            // darker than the start.
            QVERIFY(darker >= 0.0 && darker < tone);
            QVERIFY(tone_contrast::ratioOfTones(tone, darker) >= 4.5);
        }
    }

    // A colour moved to a contrast keeps its hue, reaches the ratio and stops there; one that
    // has it already stays as it is.
    void colourMovedToAContrast_data()
    {
        // The columns are quint32, and the u suffix on the row literals gives them the matching
        // unsigned type.
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<quint32>("against");
        QTest::addColumn<double>("minimum");
        QTest::newRow("orange text on its pale band") << 0xFFFF9800u << 0xFFFFF5E6u << 4.5;
        QTest::newRow("amber fill under white text") << 0xFFF59E0Bu << 0xFFFFFFFFu << 4.5;
        QTest::newRow("pending amber under white text") << 0xFFFFB020u << 0xFFFFFFFFu << 4.5;
        // Here the colour has to move up in tone, whereas the three rows before it, set against
        // light colours, need a darker one.
        QTest::newRow("dark blue on a dark surface, lightened") << 0xFF1E3A8Au << 0xFF1C1B1Fu << 4.5;
        // This pair has a ratio of about 6.7, so it takes the first early return of the test.
        QTest::newRow("already readable") << 0xFF1D4ED8u << 0xFFFFFFFFu << 4.5;
        // A ratio of 21 exists just between pure black and pure white. Against 222222, white
        // reaches about 15.9 and black about 1.3, so no colour can satisfy this row.
        QTest::newRow("out of reach for the hue: black") << 0xFF777777u << 0xFF222222u << 21.0;
    }

    void colourMovedToAContrast()
    {
        QFETCH(quint32, colour);
        QFETCH(quint32, against);
        QFETCH(double, minimum);
        const Argb moved = contrast::withRatio(colour, against, minimum);
        // This must come first: the bounds further down do not hold for a colour that had more
        // contrast than needed from the start. The colour has to come back bit for bit.
        if (contrast::ratio(colour, against) >= minimum) {
            QCOMPARE(hex(moved), hex(colour));
            return;
        }
        // For an unreachable ratio the expected answer is an end of the scale. Returning here
        // skips the ratio and hue checks, which black or white could not meet.
        if (minimum >= 21.0) {
            QVERIFY(moved == 0xFF000000u || moved == 0xFFFFFFFFu);
            return;
        }
        QVERIFY2(contrast::ratio(moved, against) >= minimum, qPrintable(hex(moved)));
        // Not further than needed: about 0.5 tone back, the ratio is missed.
        QVERIFY2(contrast::ratio(moved, against) < minimum + 0.6, qPrintable(hex(moved)));
        // Hue is an angle, so the shorter way round counts: 359 and 1 differ by 358 directly, but
        // by 360 - 358 = 2 across zero. The 3 degree limit leaves room for rounding to 8-bit
        // channels.
        const double hueShift = std::abs(Hct::fromArgb(moved).hue() - Hct::fromArgb(colour).hue());
        QVERIFY2(std::min(hueShift, 360.0 - hueShift) < 3.0, qPrintable(hex(moved)));
    }

    void tonalSpotSchemeMatchesReference_data()
    {
        // addSchemeRows streams into these columns by position, so a change of order or type here
        // must be made there as well.
        QTest::addColumn<Argb>("seed");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<ColorRole>("role");
        QTest::addColumn<Argb>("expected");
        // The prefix repeats seed and brightness for the label; the two arguments after it are
        // what the scheme is built from, so all three need to agree.
        addSchemeRows("2196f3 light", 0xff2196f3, false, kFlutterBlueLight);
        addSchemeRows("2196f3 dark", 0xff2196f3, true, kFlutterBlueDark);
        addSchemeRows("0000ff light", 0xff0000ff, false, kUtilitiesBlueLight);
        addSchemeRows("0000ff dark", 0xff0000ff, true, kUtilitiesBlueDark);
        // Flutter, "ColorScheme.fromSeed with different variants spot checks" (tonal spot).
        addSchemeRows("000000 light", 0xff000000, false, {{R::Primary, "primary", 0xff8c4a60}});
        addSchemeRows("00ff00 light", 0xff00ff00, false, {{R::Primary, "primary", 0xff406836}});
        addSchemeRows("6559f5 light", 0xff6559f5, false, {{R::Primary, "primary", 0xff5b5891}});
        // White has a chroma of just 2.869 in the CAM16 rows above, yet its primary is the teal
        // 006874. The scheme therefore does not carry the seed's weak chroma over to the primary.
        addSchemeRows("ffffff light", 0xffffffff, false, {{R::Primary, "primary", 0xff006874}});
    }

    void tonalSpotSchemeMatchesReference()
    {
        QFETCH(Argb, seed);
        QFETCH(bool, dark);
        QFETCH(ColorRole, role);
        QFETCH(Argb, expected);
        // The scheme is rebuilt for each row, so a failing role does not depend on the rows before
        // it.
        const ColorScheme scheme = DynamicScheme::tonalSpot(seed, dark).colorScheme();
        // Checks that the brightness asked for survives into the finished ColorScheme, apart from
        // the colours themselves.
        QCOMPARE(scheme.isDark(), dark);
        QCOMPARE(hex(scheme[role]), hex(expected));
    }
};

// The colour math needs no event loop, so main creates no application object; a test that waits
// for signals or timers would need another macro. The moc file is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(ColorScienceTest)
#include "color_science_test.moc"
