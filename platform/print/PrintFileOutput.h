#pragma once

#include <QString>
#include <QTemporaryFile>
#include <optional>

class QPrinter;

// A print into a file: the printer writes a temporary file beside it, which takes the file's
// place only once the document is complete, so that a failed print leaves the file as it was.
class PrintFileOutput {
public:
    // Points the printer at the temporary file in place of its output file.
    explicit PrintFileOutput(QPrinter& printer);
    PrintFileOutput(const PrintFileOutput&) = delete;
    PrintFileOutput& operator=(const PrintFileOutput&) = delete;

    // Why the file cannot be written; nothing when the printer may start.
    const std::optional<QString>& Problem() const { return m_problem; }
    // After the printer has finished: the complete document into the file's place. Why that
    // failed, or nothing.
    std::optional<QString> Commit();

private:
    QPrinter& m_printer;
    QString m_target;
    QTemporaryFile m_temporary;
    std::optional<QString> m_problem;
};
