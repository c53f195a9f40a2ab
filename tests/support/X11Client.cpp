/*
 * Finds and steers the windows of an X server over a connection of its own. FindWindows,
 * ShownTitles and WaitForWindow rest on ShownTopLevels, which walks the window tree from the root
 * and collects the viewable windows that have a title. Public calls check IsConnected before they
 * make requests and hold a SurviveXFailures meanwhile, so a window that vanishes halfway costs a
 * result and not the process. If the connection breaks, MarkLost sets a flag on the client where
 * Xlib would otherwise exit.
 */
#include "support/X11Client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>

namespace {

// Windows of another process may go at any moment between two requests, and the server itself
// may go with the run that it was started for. The errors that this gives are expected and must
// not end the test; Xlib's handlers are process-wide, so the previous ones (Qt's) come back
// afterwards. Every call in such a scope waits for its reply, except where noted, so its errors
// arrive within the scope.
class SurviveXFailures {
public:
    // Each setter returns the handler it replaces, which the destructor puts back; the scopes must
    // therefore end in the reverse order of their start.
    SurviveXFailures()
        : m_previousError(XSetErrorHandler(&IgnoreError)), m_previousIOError(XSetIOErrorHandler(&IgnoreIOError))
    {
    }
    ~SurviveXFailures()
    {
        XSetErrorHandler(m_previousError);
        XSetIOErrorHandler(m_previousIOError);
    }
    SurviveXFailures(const SurviveXFailures&) = delete;
    SurviveXFailures& operator=(const SurviveXFailures&) = delete;

private:
    static int IgnoreError(Display*, XErrorEvent*) { return 0; }
    // Returning hands over to the connection's exit handler, which marks it lost.
    static int IgnoreIOError(Display*) { return 0; }

    XErrorHandler m_previousError;
    XIOErrorHandler m_previousIOError;
};

// A property as text: UTF-8 for UTF8_STRING, Latin-1 for STRING; false when it is absent.
bool ReadTextProperty(Display* display, Window window, Atom property, Atom requestedType, QString& text)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so at most 4096 bytes are read and a longer text is cut.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, requestedType, &type, &format, &count,
                           &remaining, &data) != Success)
        return false;
    // An absent property is reported as Success too, with type None. One that is present but empty
    // counts as found and gives an empty text.
    const bool found = type != None && format == 8 && data;
    if (found) {
        const auto* bytes = reinterpret_cast<const char*>(data);
        text = type == utf8 ? QString::fromUtf8(bytes, qsizetype(count)) : QString::fromLatin1(bytes, qsizetype(count));
    }
    if (data)
        XFree(data);
    return found;
}

} // namespace

X11Client::X11Client(const QString& displayName)
    : m_display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.toLocal8Bit().constData()))
{
    // Xlib's default exit handler ends the process. This one gets the object's address, so the
    // object must stay in place while the connection is open.
    if (m_display)
        XSetIOErrorExitHandler(m_display, &MarkLost, this);
}

X11Client::~X11Client()
{
    if (!m_display)
        return;
    // XCloseDisplay still exchanges data with the server, which may be gone by now.
    const SurviveXFailures survive;
    XCloseDisplay(m_display);
}

void X11Client::MarkLost(_XDisplay*, void* client)
{
    static_cast<X11Client*>(client)->m_lost = true;
}

bool X11Client::HasExtension(const char* name)
{
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!IsConnected())
        return false;
    const SurviveXFailures survive;
    return XQueryExtension(m_display, name, &opcode, &firstEvent, &firstError);
}

std::vector<X11Client::WindowId> X11Client::FindWindows(const QString& title)
{
    std::vector<WindowId> windows;
    for (const auto& [window, windowTitle] : ShownTopLevels())
        if (windowTitle == title)
            windows.push_back(window);
    return windows;
}

QStringList X11Client::ShownTitles()
{
    QStringList titles;
    for (const auto& topLevel : ShownTopLevels())
        titles << topLevel.second;
    return titles;
}

// Looks before it checks the time, so a timeoutMs of 0 still gives one look. A pause function
// takes the place of the 20 ms sleep, and ends the wait with 0 when it returns false. If several
// windows have the title, the first one in the tree walk is returned.
X11Client::WindowId X11Client::WaitForWindow(const QString& title, int timeoutMs,
                                             const std::function<bool()>& pause)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const std::vector<WindowId> windows = FindWindows(title); !windows.empty())
            return windows.front();
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        if (!pause)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        else if (!pause())
            return 0;
    }
}

// Asks the window to close, as a window manager's close button does, and does not wait for it to
// happen. A window that doesn't list WM_DELETE_WINDOW among its protocols gets no message, and the
// result is false.
bool X11Client::RequestClose(WindowId window)
{
    if (!IsConnected())
        return false;
    const SurviveXFailures survive;
    const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    Atom* supported = nullptr;
    int count = 0;
    if (!XGetWMProtocols(m_display, window, &supported, &count))
        return false;
    bool takesPart = false;
    for (int i = 0; i < count; ++i)
        takesPart = takesPart || supported[i] == deleteWindow;
    XFree(supported);
    if (!takesPart)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. Non-zero
    // means that the event could be encoded, not that the window still exists or obeys.
    const bool sent = XSendEvent(m_display, window, False, NoEventMask, &event) != 0;
    // The request is asynchronous: its error, if any, must arrive while it is ignored.
    XSync(m_display, False);
    return sent;
}

bool X11Client::Focus(WindowId window)
{
    if (!IsConnected())
        return false;
    const SurviveXFailures survive;
    // The server refuses the input focus to a window that isn't viewable.
    if (!IsShown(window))
        return false;
    XRaiseWindow(m_display, window);
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    // Brings any error of the two requests above in while it is still ignored; true therefore
    // means that the focus was asked for, not that the window has it.
    XSync(m_display, False);
    return true;
}

X11Client::WindowId X11Client::FocusedWindow()
{
    if (!IsConnected())
        return 0;
    const SurviveXFailures survive;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display, &focus, &revertTo);
    // PointerRoot is the value 1 and no window; like None, it becomes 0.
    return focus == PointerRoot ? 0 : focus;
}

std::vector<std::pair<X11Client::WindowId, QString>> X11Client::ShownTopLevels()
{
    std::vector<std::pair<WindowId, QString>> found;
    if (!IsConnected())
        return found;
    const SurviveXFailures survive;
    CollectTopLevels(DefaultRootWindow(m_display), found);
    return found;
}

// Window managers often put a program's window inside a frame of their own, so a window without a
// title is searched further down. With root, untitled frame and a window "Plan" inside it, "Plan"
// is found and not the frame. A titled window ends the descent even when it is hidden, so its
// inner windows are never listed.
void X11Client::CollectTopLevels(WindowId parent, std::vector<std::pair<WindowId, QString>>& found)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails when the window went away after its parent was listed; that branch is then skipped.
    if (!XQueryTree(m_display, parent, &root, &parentOfParent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        QString title;
        if (!ReadTitle(children[i], title))
            CollectTopLevels(children[i], found);
        else if (IsShown(children[i]))
            found.emplace_back(children[i], title);
    }
    if (children)
        XFree(children);
}

bool X11Client::ReadTitle(WindowId window, QString& title)
{
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    // The older WM_NAME is asked for only when the UTF-8 name can't be read.
    return ReadTextProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), utf8, title) ||
           ReadTextProperty(m_display, window, XA_WM_NAME, AnyPropertyType, title);
}

bool X11Client::IsShown(WindowId window)
{
    XWindowAttributes attributes{};
    // IsViewable needs every ancestor to be mapped as well, so a mapped window in an unmapped
    // frame doesn't count as shown. A window that has gone gives false.
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}
