#pragma once

#include "PixelFormatDescriptor.h"

#include <span>

// Index (from 1) of the format closest to the request, 0 when none is acceptable.
//
// Acceptable: the pixel type asked for; every asked flag among drawing to a window or bitmap and
// OpenGL support; double buffering and stereo as asked unless their DONTCARE flag is set.
// Closest: the fewest bits lacking against the request over colour, alpha, accumulation, depth
// and stencil bits and aux buffers, then the fewest to spare over the same; ties go to the
// first format.
int ClosestPixelFormat(std::span<const PIXELFORMATDESCRIPTOR> formats,
                       const PIXELFORMATDESCRIPTOR& request);
