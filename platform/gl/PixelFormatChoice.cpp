/*
 * Picks a pixel format in one pass over the list: Acceptable drops the formats of the wrong kind,
 * FitOf scores the others, and the lowest score wins.
 */
#include "PixelFormatChoice.h"

#include <cstdlib>

namespace {

bool Acceptable(const PIXELFORMATDESCRIPTOR& format, const PIXELFORMATDESCRIPTOR& request)
{
    DWORD exact = 0;
    if (!(request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE))
        exact |= PFD_DOUBLEBUFFER;
    if (!(request.dwFlags & PFD_STEREO_DONTCARE))
        exact |= PFD_STEREO;
    const DWORD present =
        request.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL);
    return format.iPixelType == request.iPixelType && (format.dwFlags & present) == present
        && (format.dwFlags & exact) == (request.dwFlags & exact);
}

// Compared in declaration order, so one lacking bit outweighs any number of spare ones: {0, 40} is
// less than {1, 0}.
struct Fit {
    int lacking = 0;
    int spare = 0;
    auto operator<=>(const Fit&) const = default;
};

Fit FitOf(const PIXELFORMATDESCRIPTOR& format, const PIXELFORMATDESCRIPTOR& request)
{
    Fit fit;
    // With 24 depth bits wanted, 16 available add 8 to lacking and 32 add 8 to spare.
    const auto compare = [&fit](int available, int wanted) {
        (available < wanted ? fit.lacking : fit.spare) += std::abs(available - wanted);
    };
    compare(format.cColorBits, request.cColorBits);
    compare(format.cAlphaBits, request.cAlphaBits);
    compare(format.cAccumBits, request.cAccumBits);
    compare(format.cDepthBits, request.cDepthBits);
    compare(format.cStencilBits, request.cStencilBits);
    compare(format.cAuxBuffers, request.cAuxBuffers);
    return fit;
}

} // namespace

int ClosestPixelFormat(std::span<const PIXELFORMATDESCRIPTOR> formats,
                       const PIXELFORMATDESCRIPTOR& request)
{
    int closest = 0;
    Fit closestFit;
    for (int index = 1; index <= int(formats.size()); ++index) {
        const PIXELFORMATDESCRIPTOR& format = formats[index - 1];
        if (!Acceptable(format, request))
            continue;
        const Fit fit = FitOf(format, request);
        // The test for 0 lets the first acceptable format in, since no fit is less than the
        // initial {0, 0}.
        if (closest == 0 || fit < closestFit) {
            closest = index;
            closestFit = fit;
        }
    }
    return closest;
}
