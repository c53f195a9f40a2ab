#pragma once

#include <optional>

class CWinApp;

// A "dde" run's request handed to the program that already serves the shell before the run
// builds any of its own user interface: with a QCoreApplication alone, without a display
// connection, a GL driver, a window or the registration.
class ShellHandOver {
public:
    // The exit code of a "dde" run that another program serves: 0 once that program has taken
    // the request, or when there is none to hand over; 1 when it refused it or did not answer,
    // or when the command line makes no request. Null when the run is to start up in full:
    // no other program serves, or it ended while the request was on its way, or the command
    // line is not a "dde" run's, or it holds switches that are not the program's own (Qt's
    // options, such as -display, which only the QApplication takes out with their values).
    static std::optional<int> BeforeStartUp(const CWinApp& app, int argc, char** argv);
};
