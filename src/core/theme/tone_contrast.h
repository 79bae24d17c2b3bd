#pragma once

// Contrast ratios between tones (L*), as WCAG defines them on relative luminance: from 1
// (same tone) to 21 (black on white).
namespace material::tone_contrast {

// The contrast ratio of two tones; tones outside 0..100 are clamped.
double ratioOfTones(double toneA, double toneB);

// `lighter`: the darkest tone above `tone` that reaches `ratio` against it; `darker`: the
// lightest tone below it that does. Both give -1 when no tone in 0..100 reaches the ratio.
double lighter(double tone, double ratio);
double darker(double tone, double ratio);

// The same, giving 100 (`lighterUnsafe`) or 0 (`darkerUnsafe`) when the ratio is out of reach.
double lighterUnsafe(double tone, double ratio);
double darkerUnsafe(double tone, double ratio);

} // namespace material::tone_contrast
