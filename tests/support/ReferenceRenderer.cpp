/*
 * Draws one frame into an off-screen GLX buffer and returns it as an image. ExactConfig picks a
 * framebuffer configuration with precisely the sizes asked for; ReferenceFrame makes a buffer and
 * a context for it on an X connection of its own, draws, reads the pixels back and releases what
 * it made. A null image tells the caller that the connection, the configuration, the buffer or the
 * context could not be had.
 */
#include "support/ReferenceRenderer.h"

#include "platform/gl/GlBinding.h"

#include "../bench/ReferenceScene.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <memory>
#include <span>

namespace {

int Attribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// glXChooseFBConfig takes colour, depth and stencil sizes as minimums, so a request for 16 depth
// bits may bring back configurations with 24. The loop therefore compares each size for equality
// and returns null when no configuration fits.
GLXFBConfig ExactConfig(Display* display, int depthBits, int stencilBits)
{
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                          GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, depthBits, GLX_STENCIL_SIZE,
                          stencilBits, None};
    int count = 0;
    // XFree releases the array alone; the configuration picked from it stays usable while the
    // display is open.
    const std::unique_ptr<GLXFBConfig, decltype(&XFree)> configs(
        glXChooseFBConfig(display, DefaultScreen(display), wanted, &count), &XFree);
    for (GLXFBConfig config : std::span(configs.get(), configs ? count : 0))
        if (Attribute(display, config, GLX_RED_SIZE) == 8 && Attribute(display, config, GLX_GREEN_SIZE) == 8
            && Attribute(display, config, GLX_BLUE_SIZE) == 8 && Attribute(display, config, GLX_DEPTH_SIZE) == depthBits
            && Attribute(display, config, GLX_STENCIL_SIZE) == stencilBits)
            return config;
    return nullptr;
}

} // namespace

QImage ReferenceFrame(QSize size, float angleY, int depthBits, int stencilBits)
{
    // One API current at a time on the thread: the program's context goes first.
    wglMakeCurrent(nullptr, nullptr);
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    GLXFBConfig config = display ? ExactConfig(display.get(), depthBits, stencilBits) : nullptr;
    if (!config)
        return {};
    const int extent[] = {GLX_PBUFFER_WIDTH, size.width(), GLX_PBUFFER_HEIGHT, size.height(), None};
    const GLXPbuffer buffer = glXCreatePbuffer(display.get(), config, extent);
    const GLXContext context = glXCreateNewContext(display.get(), config, GLX_RGBA_TYPE, nullptr, True);
    QImage frame;
    if (buffer && context && glXMakeContextCurrent(display.get(), buffer, buffer, context)) {
        ReferenceScene::InitState();
        ReferenceScene::Resize(size.width(), size.height());
        ReferenceScene::Draw(angleY);
        // Four bytes a pixel, in the order that GL_BGRA gives on a little-endian machine, and rows
        // without padding, so GL can write straight into the image.
        frame = QImage(size, QImage::Format_RGB32);
        glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_BYTE, frame.bits());
        // GL's first row is the bottom one, QImage's the top one.
        frame = std::move(frame).mirrored();
        // Released before it is destroyed, since GLX puts off destroying a context that is still
        // current.
        glXMakeContextCurrent(display.get(), None, None, nullptr);
    }
    if (context)
        glXDestroyContext(display.get(), context);
    if (buffer)
        glXDestroyPbuffer(display.get(), buffer);
    return frame;
}
