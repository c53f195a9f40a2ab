#include "PrintQueue.h"

#include "FrameworkStrings.h"
#include "Resources.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace {

// The spooler's library is loaded on the first print, not at start: with its Kerberos, TLS and
// Avahi dependencies it would cost every start-up. Qt's print support loads the same library, so
// both share one instance and its per-thread state: the last error and the server.
struct CupsCalls {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsSetServer) setServer = nullptr;

    bool Loaded() const { return getNamedDest && getOption && freeDests && lastError && lastErrorString && setServer; }
};

template <typename Function>
void Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

const CupsCalls* Cups()
{
    static const CupsCalls calls = [] {
        CupsCalls loaded;
        if (void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL)) {
            Resolve(library, "cupsGetNamedDest", loaded.getNamedDest);
            Resolve(library, "cupsGetOption", loaded.getOption);
            Resolve(library, "cupsFreeDests", loaded.freeDests);
            Resolve(library, "cupsLastError", loaded.lastError);
            Resolve(library, "cupsLastErrorString", loaded.lastErrorString);
            Resolve(library, "cupsSetServer", loaded.setServer);
        }
        return loaded;
    }();
    return calls.Loaded() ? &calls : nullptr;
}

} // namespace

std::optional<QString> PrintQueue::ProblemOf(const QString& name)
{
    const CupsCalls* cups = Cups();
    if (!cups)
        return AfxLoadString(AFX_IDS_SPOOLER_NOT_LOADED);
    const QByteArray queue = name.toLocal8Bit();
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(), nullptr);
    if (!dest)
        return name.isEmpty() ? AfxLoadString(AFX_IDS_NO_DEFAULT_QUEUE) : AfxLoadString(AFX_IDS_NO_SUCH_QUEUE);
    std::optional<QString> problem;
    // Printer states of the Internet Printing Protocol: 3 idle, 4 processing, 5 stopped.
    if (const char* state = cups->getOption("printer-state", dest->num_options, dest->options);
        state && QByteArray(state) == "5")
        problem = AfxLoadString(AFX_IDS_QUEUE_STOPPED);
    else if (const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
             accepting && QByteArray(accepting) != "true")
        problem = AfxLoadString(AFX_IDS_QUEUE_NOT_ACCEPTING);
    cups->freeDests(1, dest);
    return problem;
}

std::optional<QString> PrintQueue::RefusalOfLastJob()
{
    const CupsCalls* cups = Cups();
    if (!cups || cups->lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    QString why = QString::fromUtf8(cups->lastErrorString());
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return AfxLoadString(AFX_IDS_JOB_REFUSED).arg(why);
}

void PrintQueue::TurnThreadAwayFromSpooler()
{
    // A socket below a device, where nothing can be: every connection fails at once.
    if (const CupsCalls* cups = Cups())
        cups->setServer("/dev/null/no-spooler");
}
