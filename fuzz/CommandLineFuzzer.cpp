// The command line: the input is the argument list, arguments separated by NUL bytes.
#include "platform/core/AbsolutePath.h"
#include "platform/desktop/CommandLineInfo.h"
#include "platform/desktop/ShellRequest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CCommandLineInfo info;
    info.ParseArguments(input.split(QLatin1Char('\0')));

    // A "dde" run hands the server a request made from its arguments; the server must read back
    // exactly the file that the command line named.
    if (info.m_nShellCommand == CCommandLineInfo::FileDDE && !info.m_strFileName.isEmpty()) {
        QStringList arguments = info.m_ddeArguments.mid(1);
        const QString path = AfxAbsolutePath(info.m_strFileName);
        arguments.prepend(path);
        const std::optional<QString> request =
            ShellRequest::Format(info.m_ddeArguments.value(0, QStringLiteral("open")), arguments);
        if (request) {
            const std::optional<ShellRequest> parsed = ShellRequest::Parse(*request);
            if (!parsed || parsed->path != path)
                std::abort();
        }
    }
    return 0;
}
