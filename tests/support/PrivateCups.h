#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A CUPS scheduler of the test's own: configuration, spool, logs and its one socket in a folder
// of its own, CUPS_SERVER pointing there while it lives. The scheduler runs in the foreground as
// a child of the test, in a mount namespace where the folder is /etc/cups, so that its user "lp"
// reaches the folder whatever the folders above it allow, and the cups-pdf backend finds there
// the configuration of each queue and writes each queue's PDF files into a folder of the test's.
// Needs root, as the scheduler and the backend do.
class PrivateCups {
public:
    // One job that the scheduler kept, in the order of their numbers.
    struct Job {
        QString queue;
        QString name;
        // The paper that the job asked for ("A5", ...), empty when it named none.
        QString media;
        // The file that the program handed over.
        QString document;
    };

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the scheduler runs and every queue was added, else what went wrong.
    const QString& Problem() const { return m_problem; }
    // How a queue's jobs are made ready for its printer: by the cups-pdf driver (a PPD with its
    // paper sizes), or not at all (a raw queue, which lists no paper).
    enum class Driver { pdf, none };
    // Adds an enabled cups-pdf queue with the given options of lpadmin's "-o"; the first queue
    // added is the default. False, with the problem noted, when it could not be added.
    bool AddQueue(const QString& name, const QStringList& options = {}, Driver driver = Driver::pdf);
    // Runs one of CUPS's command-line tools (lpadmin, cupsdisable, ...) against the scheduler;
    // what it printed.
    QString Tool(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) const;
    // Lets the queue print and take jobs again (cupsenable and cupsaccept).
    void Resume(const QString& queue) const;
    // Stops the scheduler itself (SIGSTOP), as a print server that hangs: it takes connections and
    // answers nothing.
    void Freeze() const;
    // Lets it go on (SIGCONT).
    void Thaw() const;
    // Waits until no job is waiting or printing; false when some still are after timeoutMs.
    bool WaitForJobs(int timeoutMs = 30000) const;
    std::vector<Job> Jobs() const;
    // The PDF files that the queue's printer wrote.
    QStringList PrintedFiles(const QString& queue) const;

private:
    QString Path(const QString& relative) const;

    QTemporaryDir m_folder;
    QProcess m_scheduler;
    QString m_problem;
    bool m_hasDefault = false;
};
