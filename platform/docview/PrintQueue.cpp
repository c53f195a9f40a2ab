/*
 * Asks CUPS whether a queue can take a job and why the last one failed, as phrases to be put into
 * a message. No value means that no problem was found.
 */
#include "PrintQueue.h"

#include <cups/cups.h>

std::optional<QString> PrintQueue::ProblemOf(const QString& name)
{
    const QByteArray queue = name.toLocal8Bit();
    // A null name asks CUPS for the default printer.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(), nullptr);
    if (!dest)
        return name.isEmpty() ? QStringLiteral("there is no default printer") : QStringLiteral("there is no such printer");
    std::optional<QString> problem;
    // Printer states of the Internet Printing Protocol: 3 idle, 4 processing, 5 stopped.
    if (const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        state && QByteArray(state) == "5")
        problem = QStringLiteral("the printer is stopped");
    else if (const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
             accepting && QByteArray(accepting) != "true")
        problem = QStringLiteral("the printer does not accept jobs");
    // The option strings belong to dest, so they are compared before it is freed.
    cupsFreeDests(1, dest);
    return problem;
}

std::optional<QString> PrintQueue::RefusalOfLastJob()
{
    // CUPS keeps the last error per thread: call this on the printing thread before any other CUPS
    // request. Successful statuses sort up to this one.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    QString why = QString::fromUtf8(cupsLastErrorString());
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("the job was refused (%1)").arg(why);
}
