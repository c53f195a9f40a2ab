#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a close of any modal dialog and of the main window, so
// that a run ended by the session or a terminal goes through the normal exit and keeps its
// settings.
class TerminationSignals : public QObject {
public:
    TerminationSignals();
    ~TerminationSignals() override;

private:
    static void OnSignal(int signal);
    void CloseMainWindow();
    void EndRun();

    QSocketNotifier* m_notifier = nullptr;
};
