#pragma once

// The windowing system that Qt is to run on, chosen before the application starts: on a Wayland
// session (WAYLAND_DISPLAY set, a compositor answering there) natively, otherwise on X11 through
// an X server at DISPLAY. A QT_QPA_PLATFORM that the user set stands. Qt itself aborts when no
// platform it is given can start, so the choice looks first whether the display that each of
// them needs answers.
class QtPlatformChoice {
public:
    // Sets QT_QPA_PLATFORM for the run; false when none of the platforms it would run on can
    // reach its display.
    static bool Choose();
    // What the program says, in one line, when Choose fails.
    static constexpr const char* kNoDisplay =
        "no display: neither a Wayland compositor at WAYLAND_DISPLAY nor an X server at DISPLAY answers";
};
