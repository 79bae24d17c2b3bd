#include "core/theme/contrast.h"

#include "core/theme/hct.h"
#include "core/theme/tone_contrast.h"

namespace material::contrast {

double ratio(Argb a, Argb b)
{
    return tone_contrast::ratioOfTones(lstarFromArgb(a), lstarFromArgb(b));
}

Argb withRatio(Argb colour, Argb against, double minimum)
{
    if (ratio(colour, against) >= minimum)
        return colour;
    const Hct hct = Hct::fromArgb(colour);
    const double againstTone = lstarFromArgb(against);
    const bool darken = hct.tone() <= againstTone;
    // Gamut mapping may give a tone a little off the one asked for: step on until the
    // colour built reaches the ratio (by half tones, within 0..100).
    double tone = darken ? tone_contrast::darkerUnsafe(againstTone, minimum)
                         : tone_contrast::lighterUnsafe(againstTone, minimum);
    for (int step = 0; step < 200; ++step) {
        const Argb candidate = Hct::from(hct.hue(), hct.chroma(), tone).toArgb();
        if (ratio(candidate, against) >= minimum)
            return candidate;
        tone += darken ? -0.5 : 0.5;
        if (tone < 0.0 || tone > 100.0)
            break;
    }
    return darken ? 0xFF000000u : 0xFFFFFFFFu;
}

} // namespace material::contrast
