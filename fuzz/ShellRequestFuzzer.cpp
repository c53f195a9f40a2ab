// A shell request as the server receives it: any bytes, read as UTF-8 the way the server does.
#include "platform/desktop/ShellRequest.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char* VerbName(ShellRequest::Verb verb)
{
    switch (verb) {
    case ShellRequest::open:
        return "open";
    case ShellRequest::print:
        return "print";
    case ShellRequest::printTo:
        return "printto";
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString command = QString::fromUtf8(raw);
    const std::optional<ShellRequest> request = ShellRequest::Parse(command);
    if (!request)
        return 0;
    if (request->path.isEmpty())
        std::abort();
    if (request->verb != ShellRequest::printTo &&
        !(request->printer.isEmpty() && request->driver.isEmpty() && request->port.isEmpty()))
        std::abort();

    // What was read can be written again, and reads back the same.
    const std::optional<QString> again = ShellRequest::Format(
        QLatin1String(VerbName(request->verb)), {request->path, request->printer, request->driver, request->port});
    if (!again || *again != command)
        std::abort();
    return 0;
}
