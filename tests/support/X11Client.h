#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct _XDisplay;

// A connection of the test's own to an X server, to find the windows of a program that runs
// as another process and to close them as a window manager would.
class X11Client {
public:
    using WindowId = unsigned long;

    // Connects to the named display; an empty name means $DISPLAY.
    explicit X11Client(const QString& displayName = {});
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    // False once the server has gone; every look then finds nothing.
    bool IsConnected() const { return m_display && !m_lost; }
    bool HasExtension(const char* name);

    // The shown top-level windows whose title is exactly `title`.
    std::vector<WindowId> FindWindows(const QString& title);
    // The titles of all shown top-level windows, for failure messages.
    QStringList ShownTitles();

    // Waits for a shown top-level window with that title; 0 after `timeoutMs`, or as soon as
    // `pause` returns false. `pause` runs between looks and should take a few milliseconds
    // (the default sleeps 20 ms).
    WindowId WaitForWindow(const QString& title, int timeoutMs, const std::function<bool()>& pause = {});

    // Sends WM_PROTOCOLS/WM_DELETE_WINDOW, as a window manager does for the close box; false
    // when the window is gone or does not take part in that protocol.
    bool RequestClose(WindowId window);
    // Raises the window and gives it the keyboard focus, as a window manager does when it is
    // clicked; false when the window is gone.
    bool Focus(WindowId window);
    // The window that has the keyboard focus; 0 when none has it.
    WindowId FocusedWindow();

private:
    // The first titled window on every path down from the root is a top-level one: without a
    // window manager it is a child of the root, with one it sits inside the manager's frame.
    void CollectTopLevels(WindowId parent, std::vector<std::pair<WindowId, QString>>& found);
    std::vector<std::pair<WindowId, QString>> ShownTopLevels();
    // The window's title, from _NET_WM_NAME or else WM_NAME; false when it has none.
    bool ReadTitle(WindowId window, QString& title);
    bool IsShown(WindowId window);

    // Called by Xlib in place of ending the process when the connection breaks.
    static void MarkLost(_XDisplay* display, void* client);

    _XDisplay* m_display = nullptr;
    bool m_lost = false;
};
