#include "TerminationSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read on the user-interface thread.
int s_pipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kRetryMs = 10;

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> dropWaitingWork, std::function<void()> closeMainWindow)
    : m_dropWaitingWork(std::move(dropWaitingWork)), m_closeMainWindow(std::move(closeMainWindow))
{
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::CloseMainWindow);
    struct sigaction action {};
    action.sa_handler = &TerminationSignals::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
}

void TerminationSignals::CloseMainWindow()
{
    char bytes[16];
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
    m_dropWaitingWork();
    EndRun();
}

void TerminationSignals::EndRun()
{
    // A modal dialog or message box is cancelled first. The main window closes only from the
    // application's own loop, once the handler that waited in the modal loop has returned.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(kRetryMs, this, &TerminationSignals::EndRun);
        return;
    }
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(kRetryMs, this, &TerminationSignals::EndRun);
        return;
    }
    m_closeMainWindow();
}
