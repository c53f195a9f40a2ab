#pragma once

#include <QImage>
#include <QSize>

// The frame that a new document window's view should show, drawn apart from the program: the
// benchmarks' reference GL calls (bench/ReferenceScene) in a GLX pbuffer of the test's own on
// the X server at DISPLAY, with 8-bit channels and the depth and stencil bits given. Mesa's
// software renderer draws the same calls alike to the pixel, whatever binding made the context.
// Leaves the thread without a current context.
QImage ReferenceFrame(QSize size, float angleY, int depthBits, int stencilBits);
