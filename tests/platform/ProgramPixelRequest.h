#pragma once

#include "platform/gl/PixelFormatDescriptor.h"

// The pixel format that the program's views ask for, as the bindings' tests ask for it.
inline constexpr PIXELFORMATDESCRIPTOR programRequest = {
    sizeof(PIXELFORMATDESCRIPTOR), 1,
    PFD_STEREO_DONTCARE | PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 32, 8, 16, 8, 8, 8, 0, 0, 0, 64, 16, 16, 16, 0, 32, 8, 0, PFD_MAIN_PLANE,
    0, 0, 0, 0};
