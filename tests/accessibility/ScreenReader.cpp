/*
 * Runs Orca as a child process and learns what it says by following its debug log. Start prepares
 * the folders and the customisation script, launches the process and polls until a first utterance
 * has been parsed. Spoken does the reading: a call takes the bytes added since the last one and
 * appends the utterances in them. WaitToSay and SaidSince go through it and look from an index
 * that the caller took earlier.
 */
#include "ScreenReader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Orca's own customisations, which it loads from its preferences folder: a log of what it says
// and why, written line by line as it goes, which the test reads while Orca runs.
constexpr char kCustomizations[] = "import orca.debug\n"
                                   "orca.debug.debugLevel = orca.debug.LEVEL_INFO\n"
                                   "orca.debug.debugFile.reconfigure(line_buffering=True)\n";

} // namespace

ScreenReader::ScreenReader(const QString& busAddress)
{
    m_process.SetVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    m_process.SetVariable(QStringLiteral("HOME"), m_process.Path(QStringLiteral("home")));
    m_process.SetVariable(QStringLiteral("XDG_CACHE_HOME"), m_process.Path(QStringLiteral("cache")));
}

bool ScreenReader::Start(int timeoutMs)
{
    const QDir home(m_process.Home());
    if (!home.mkpath(QStringLiteral("home")) || !home.mkpath(QStringLiteral("cache")) ||
        !home.mkpath(QStringLiteral("prefs")))
        return false;
    QFile customizations(m_process.Path(QStringLiteral("prefs/orca-customizations.py")));
    if (!customizations.open(QIODevice::WriteOnly) || customizations.write(kCustomizations) < 0)
        return false;
    // Closing flushes the script to disk before Orca starts and loads it.
    customizations.close();
    // The user namespace lets an ordinary user make the process namespace. --fork puts orca inside
    // it as its first process, --mount-proc gives it a matching /proc, and --kill-child ends it
    // together with unshare.
    const QStringList arguments{QStringLiteral("--user"),       QStringLiteral("--map-current-user"),
                                QStringLiteral("--pid"),        QStringLiteral("--fork"),
                                QStringLiteral("--kill-child"), QStringLiteral("--mount-proc"),
                                QStringLiteral("orca"),         QStringLiteral("--disable=speech"),
                                QStringLiteral("--disable=braille"),
                                QStringLiteral("--user-prefs=") + m_process.Path(QStringLiteral("prefs")),
                                QStringLiteral("--debug-file=") + m_process.Path(QStringLiteral("orca.log"))};
    // The wait also ends when the process dies, so a failed launch does not use up the timeout;
    // the last check then tells speech from an early end.
    return m_process.Start(arguments, QStringLiteral("unshare")) &&
           QTest::qWaitFor([this] { return !Spoken().empty() || !m_process.IsRunning(); }, timeoutMs) &&
           !Spoken().empty();
}

const std::vector<std::string>& ScreenReader::Spoken()
{
    QFile log(m_process.Path(QStringLiteral("orca.log")));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(m_read))
        return m_spoken;
    const QByteArray added = log.readAll();
    m_read += added.size();
    m_partialLine += added;
    // "... SPEECH OUTPUT: 'what is said'{the voice}", or " voice=NAME{...}" for another voice.
    static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'( voice=\\S+)?\\s*\\{.*\\}$"));
    qsizetype end;
    // A read can stop in the middle of a line, or of a UTF-8 character, so decoding waits for the
    // newline and the remainder stays in m_partialLine for the next call.
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_partialLine.left(end));
        m_partialLine.remove(0, end + 1);
        if (const QRegularExpressionMatch match = utterance.match(line); match.hasMatch())
            m_spoken.push_back(match.captured(1).toStdString());
    }
    return m_spoken;
}

bool ScreenReader::WaitToSay(const std::string& text, size_t from, int timeoutMs)
{
    return QTest::qWaitFor([&] {
        const std::vector<std::string>& spoken = Spoken();
        for (size_t i = from; i < spoken.size(); ++i)
            if (spoken[i].find(text) != std::string::npos)
                return true;
        return false;
    }, timeoutMs);
}

std::string ScreenReader::SaidSince(size_t from)
{
    std::string said;
    const std::vector<std::string>& spoken = Spoken();
    for (size_t i = from; i < spoken.size(); ++i)
        said += "'" + spoken[i] + "' ";
    return said;
}
