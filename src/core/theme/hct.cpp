/*
 * Builds colours from an ARGB value or from solved coordinates; both routes measure the fields
 * from the final ARGB, so they agree with it.
 */
#include "core/theme/hct.h"

#include "core/theme/cam16.h"
#include "core/theme/hct_solver.h"

namespace material {

Hct::Hct(Argb argb) : m_argb(argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // The measured chroma can be lower than requested when the request is out of gamut.
    return Hct(hct_solver::solveToArgb(hue, chroma, tone));
}

} // namespace material
