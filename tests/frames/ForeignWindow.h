#pragma once

struct _XDisplay;

// A top-level window of another X client that takes the keyboard focus, as the window of another
// program does when the user switches to it. It goes with the object.
class ForeignWindow {
public:
    ForeignWindow();
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Maps the window and gives it the focus; false when the server does not let it.
    bool TakeFocus();

private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
};
