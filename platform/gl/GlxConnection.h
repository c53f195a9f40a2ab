#pragma once

// Xlib's display; its header comes after Qt's in every file.
typedef struct _XDisplay Display;

// The X connection that the binding speaks GLX on: one of its own to the server of Qt's display.
// GLX waits for a reply at every context switch and every swap; on Qt's connection each reply
// is read by Qt's event reader thread and handed over by a thread wake-up, which costs more than
// the round trip itself. Windows stay Qt's: an X window belongs to the server, not to the
// connection that made it, so a window must have reached the server before GLX names it
// (AwaitQtRequests).
class GlxConnection {
public:
    // The connection for Qt's current display, opened at the first call (or taken from a driver
    // warm-up) and kept; null without an X11 display with GLX.
    static Display* Get();
    // Makes `connection`, opened for Qt's display `qtDisplay`, the binding's when it has none for
    // that display yet; false when it has one.
    static bool Adopt(Display* qtDisplay, Display* connection);
    // A new connection to the named display; null when it cannot be opened or has no GLX.
    static Display* Open(const char* name);
    // Returns once the server has handled every request that Qt has made so far.
    static void AwaitQtRequests();
    // Qt's X11 display, or null.
    static Display* QtDisplay();

private:
    // Keeps `connection` for `qtDisplay`, closing the one kept for an earlier application.
    static void Replace(Display* qtDisplay, Display* connection);

    static inline Display* s_connection = nullptr;
    static inline Display* s_openedFor = nullptr;
};
