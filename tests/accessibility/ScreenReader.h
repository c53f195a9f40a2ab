#pragma once

#include "support/ProgramProcess.h"

#include <QByteArray>
#include <string>
#include <vector>

// Orca, the screen reader, run on the test's accessibility bus as a user runs it, its speech
// written to its debug log instead of a synthesizer (speech and braille off): what a user would
// hear, utterance by utterance. Its preferences, log and home are folders of its own. It runs in
// a process namespace of its own, where it sees no other Orca of the same user (another test's,
// say), beside which it would refuse to start.
class ScreenReader {
public:
    explicit ScreenReader(const QString& busAddress);

    // Starts Orca and waits until it has spoken its first words, which tell the active window.
    bool Start(int timeoutMs);
    // Everything said so far, in order.
    const std::vector<std::string>& Spoken();
    // Waits until something said after the first `from` utterances holds `text`.
    bool WaitToSay(const std::string& text, size_t from, int timeoutMs);
    // The utterances after the first `from`, for a failure's message.
    std::string SaidSince(size_t from);

private:
    ProgramProcess m_process;
    qint64 m_read = 0;
    QByteArray m_partialLine;
    std::vector<std::string> m_spoken;
};
