#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a close of any modal dialog and then of the main window,
// so that a run ended by the session or a terminal goes through the normal exit and keeps its
// settings.
class TerminationSignals : public QObject {
public:
    // dropWaitingWork runs as soon as a signal arrives; closeMainWindow runs from the
    // application's own loop once no modal dialog is open.
    TerminationSignals(std::function<void()> dropWaitingWork, std::function<void()> closeMainWindow);
    ~TerminationSignals() override;

private:
    static void OnSignal(int signal);
    void CloseMainWindow();
    void EndRun();

    std::function<void()> m_dropWaitingWork;
    std::function<void()> m_closeMainWindow;
    QSocketNotifier* m_notifier = nullptr;
};
