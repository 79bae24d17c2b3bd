#include "core/theme/hct_solver.h"

#include "core/theme/cam16.h"
#include "core/theme/viewing_conditions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

// Solving HCT to sRGB inverts CAM16 with the lightness J as the unknown: a few Newton steps
// on J find an in-gamut colour with the wanted Y; when the wanted chroma is out of gamut,
// a bisection along the edge of the RGB cube, cut by the plane of constant Y, finds the
// colour of that Y and hue with the most chroma.
namespace material::hct_solver {

namespace {
using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;
constexpr Vec3 kYFromLinearRgb{0.2126, 0.7152, 0.0722};

double signum(double x)
{
    return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0);
}

Vec3 multiply(const Matrix& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

// The sRGB transfer function on a continuous channel value (0..1), giving 0..100.
double linearizedContinuous(double normalized)
{
    return normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                     : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

struct Tables {
    // Linear RGB to the cone responses after discounting the illuminant, scaled by FL/100,
    // so that the chromatic adaptation is a plain power of each component; and its inverse.
    Matrix scaledDiscountFromLinearRgb{};
    Matrix linearRgbFromScaledDiscount{};
    // The linear values halfway between consecutive sRGB channel values: crossing one of
    // these planes changes a rounded channel.
    std::array<double, 255> criticalPlanes{};
};

const Tables& tables()
{
    static const Tables t = [] {
        Tables built;
        const ViewingConditions& vc = ViewingConditions::standard();
        for (int column = 0; column < 3; ++column) {
            Vec3 unit{};
            unit[column] = 1.0;
            const Vec3 cones = Cam16::coneResponses(Cam16::xyzFromLinearRgb(unit));
            for (int row = 0; row < 3; ++row)
                built.scaledDiscountFromLinearRgb[row][column] = cones[row] * vc.rgbD[row] * vc.fl / 100.0;
        }
        built.linearRgbFromScaledDiscount = inverse(built.scaledDiscountFromLinearRgb);
        for (int i = 0; i < 255; ++i)
            built.criticalPlanes[i] = linearizedContinuous((i + 0.5) / 255.0);
        return built;
    }();
    return t;
}

double sanitizeRadians(double angle)
{
    return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted)
{
    const double magnitude = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// The CAM16 hue, in radians, of a linear RGB colour.
double hueOf(const Vec3& linearRgb)
{
    const Vec3 scaled = multiply(tables().scaledDiscountFromLinearRgb, linearRgb);
    const double ra = chromaticAdaptation(scaled[0]);
    const double ga = chromaticAdaptation(scaled[1]);
    const double ba = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * ra - 12.0 * ga + ba) / 11.0;
    const double b = (ra + ga - 2.0 * ba) / 9.0;
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target)
{
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

// The point of segment source-target whose `axis` coordinate is `coordinate`.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis)
{
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return lerpPoint(source, t, target);
}

bool isBounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// The nth (0..11) possible vertex of the polygon where the plane of constant Y cuts the
// RGB cube: an edge of the cube with two coordinates fixed at 0 or 100. Empty when the
// plane misses that edge.
std::optional<Vec3> nthVertex(double y, int n)
{
    const auto [kr, kg, kb] = kYFromLinearRgb;
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 vertex{};
    double free = 0.0;
    if (n < 4) {
        free = (y - coordA * kg - coordB * kb) / kr;
        vertex = {free, coordA, coordB};
    } else if (n < 8) {
        free = (y - coordB * kr - coordA * kb) / kg;
        vertex = {coordB, free, coordA};
    } else {
        free = (y - coordA * kr - coordB * kg) / kb;
        vertex = {coordA, coordB, free};
    }
    if (!isBounded(free))
        return std::nullopt;
    return vertex;
}

// The two vertices of the constant-Y polygon whose hues enclose the target hue.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

int criticalPlaneBelow(double x)
{
    return int(std::floor(x - 0.5));
}

int criticalPlaneAbove(double x)
{
    return int(std::ceil(x - 0.5));
}

// The colour of the given Y and hue on the surface of the RGB cube, found by bisecting the
// enclosing segment at the critical planes until it lies within one channel step.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int leftPlane = 0;
        int rightPlane = 0;
        if (left[axis] < right[axis]) {
            leftPlane = criticalPlaneBelow(delinearizedExact(left[axis]));
            rightPlane = criticalPlaneAbove(delinearizedExact(right[axis]));
        } else {
            leftPlane = criticalPlaneAbove(delinearizedExact(left[axis]));
            rightPlane = criticalPlaneBelow(delinearizedExact(right[axis]));
        }
        for (int i = 0; i < 8 && std::abs(rightPlane - leftPlane) > 1; ++i) {
            const int midPlane = int(std::floor((leftPlane + rightPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, tables().criticalPlanes[midPlane], right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightPlane = midPlane;
            } else {
                left = mid;
                leftHue = midHue;
                leftPlane = midPlane;
            }
        }
    }
    return lerpPoint(left, 0.5, right);
}

// The in-gamut colour of the given hue, chroma and Y, if there is one.
std::optional<Argb> findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions& vc = ViewingConditions::standard();
    double j = std::sqrt(y) * 11.0; // initial estimate
    const double tInnerCoefficient = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eccentricity = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eccentricity * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hueSin = std::sin(hueRadians);
    const double hueCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoefficient, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hueCos + 108.0 * t * hueSin);
        const double a = gamma * hueCos;
        const double b = gamma * hueSin;
        const double ra = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double ga = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double ba = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(ra), inverseChromaticAdaptation(ga),
                          inverseChromaticAdaptation(ba)};
        const Vec3 linearRgb = multiply(tables().linearRgbFromScaledDiscount, scaled);
        if (linearRgb[0] < 0.0 || linearRgb[1] < 0.0 || linearRgb[2] < 0.0)
            return std::nullopt;
        const double fnj = kYFromLinearRgb[0] * linearRgb[0] + kYFromLinearRgb[1] * linearRgb[1]
                           + kYFromLinearRgb[2] * linearRgb[2];
        if (fnj <= 0.0)
            return std::nullopt;
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linearRgb[0] > 100.01 || linearRgb[1] > 100.01 || linearRgb[2] > 100.01)
                return std::nullopt;
            return argbFromLinearRgb(linearRgb[0], linearRgb[1], linearRgb[2]);
        }
        // Newton step, with 2 * fn(j) / j standing in for the derivative of fn at j.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return std::nullopt;
}
} // namespace

Argb solveToArgb(double hue, double chroma, double tone)
{
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(tone);
    const double hueRadians = sanitizeDegrees(hue) / 180.0 * kPi;
    const double y = yFromLstar(tone);
    if (const std::optional<Argb> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    const Vec3 linearRgb = bisectToLimit(y, hueRadians);
    return argbFromLinearRgb(linearRgb[0], linearRgb[1], linearRgb[2]);
}

} // namespace material::hct_solver
