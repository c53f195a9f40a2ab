/*
 * Follows the keyboard's lights through the X server's XKB extension, on the display connection
 * that Qt has open. The constructor finds each light's bit, asks for change events, reads the
 * state once and hooks into Qt's native events; after that, each change event makes the filter
 * read the state again and run the callback. Without a display or the extension the event base
 * stays -1, no filter is installed and every light counts as off.
 */
#include "KeyboardIndicators.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <X11/XKBlib.h>

namespace {

Display* XDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The lights by their names in the keyboard description, in the order of the Lock values.
constexpr const char* kLightNames[] = {"Caps Lock", "Num Lock", "Scroll Lock"};

} // namespace

KeyboardIndicators::KeyboardIndicators(std::function<void()> onChange) : m_onChange(std::move(onChange))
{
    Display* display = XDisplay();
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!display || !XkbQueryExtension(display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor)) {
        m_xkbEventBase = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        int index = -1;
        Bool on = False;
        Bool real = False;
        XkbIndicatorMapRec map{};
        const Atom name = XInternAtom(display, kLightNames[i], False);
        // The index becomes a bit of the 32-bit state word, so index 2 gives mask 4. A light that
        // is not found keeps mask 0, which IsOn reports as off.
        if (XkbGetNamedIndicator(display, name, &index, &on, &map, &real) && index >= 0 && index < 32)
            m_lightMasks[i] = 1u << index;
    }
    // Events are requested before the first read, so that a change just after that read is still
    // reported.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask, XkbIndicatorStateNotifyMask);
    XFlush(display);
    ReadState();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyboardIndicators::~KeyboardIndicators()
{
    if (m_xkbEventBase < 0)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool KeyboardIndicators::IsOn(Lock lock) const
{
    const unsigned int mask = m_lightMasks[int(lock)];
    return mask && (m_state & mask);
}

void KeyboardIndicators::ReadState()
{
    unsigned int state = 0;
    if (Display* display = XDisplay(); display && XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success)
        m_state = state;
}

bool KeyboardIndicators::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Every XKB event shares one event code; the second byte tells which kind it is.
    const auto* bytes = reinterpret_cast<const unsigned char*>(event);
    // The top bit only marks events that a client sent, so it is masked off before the codes are
    // compared.
    if ((event->response_type & 0x7F) != m_xkbEventBase || bytes[1] != XkbIndicatorStateNotify)
        return false;
    ReadState();
    m_onChange();
    // False lets Qt and other filters have the event too.
    return false;
}
