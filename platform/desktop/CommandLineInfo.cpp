/*
 * Turns the arguments into a start-up command, two flags and the names that go with them.
 * ParseArguments strips the sign from each switch and hands everything in order to the virtual
 * ParseParam, which passes it to ParseSwitch or ParseName. Order matters: a name is filed by the
 * command set so far, so "pt" or "dde" has to stand before the names that belong to it.
 */
#include "CommandLineInfo.h"

#include <array>

namespace {

// Every switch the command line knows; the "/" form is recognised only for these names.
constexpr std::array<const char*, 7> kSwitchNames{
    "p", "pt", "dde", "Unregister", "Unregserver", "Embedding", "Automation",
};

bool Matches(const QString& name, const char* word, Qt::CaseSensitivity sensitivity)
{
    return name.compare(QLatin1String(word), sensitivity) == 0;
}

} // namespace

bool CCommandLineInfo::IsSwitchName(const QString& name)
{
    for (const char* known : kSwitchNames)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CCommandLineInfo::ParseArguments(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool last = i + 1 == arguments.size();
        // "/pt" loses its sign here, while "/home/a" stays whole as a name, because "home/a" is
        // not in the table.
        const bool isSwitch = argument.startsWith(QLatin1Char('-')) ||
                              (argument.startsWith(QLatin1Char('/')) && IsSwitchName(argument.mid(1)));
        ParseParam(isSwitch ? argument.mid(1) : argument, isSwitch, last);
    }
}

void CCommandLineInfo::ParseParam(const QString& param, BOOL bFlag, BOOL)
{
    if (bFlag)
        ParseSwitch(param);
    else
        ParseName(param);
}

void CCommandLineInfo::ParseSwitch(const QString& name)
{
    // A name that matches nothing here changes nothing, and a later command switch replaces an
    // earlier one.
    if (Matches(name, "p", Qt::CaseSensitive))
        m_nShellCommand = FilePrint;
    else if (Matches(name, "pt", Qt::CaseSensitive))
        m_nShellCommand = FilePrintTo;
    else if (Matches(name, "dde", Qt::CaseSensitive))
        m_nShellCommand = FileDDE;
    else if (Matches(name, "Unregister", Qt::CaseInsensitive) || Matches(name, "Unregserver", Qt::CaseInsensitive))
        m_nShellCommand = AppUnregister;
    else if (Matches(name, "Embedding", Qt::CaseInsensitive))
        m_bRunEmbedded = TRUE;
    else if (Matches(name, "Automation", Qt::CaseInsensitive))
        m_bRunAutomated = TRUE;
}

void CCommandLineInfo::ParseName(const QString& name)
{
    if (m_strFileName.isEmpty()) {
        m_strFileName = name;
        // Only the default command gives way to opening; after "p" the same name is the file to
        // print.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        return;
    }
    if (m_nShellCommand == FileDDE)
        m_ddeArguments.append(name);
    if (m_nShellCommand != FilePrintTo)
        return;
    // After "pt", the names a, b, c and d become file, printer, driver and port; a fifth is
    // dropped.
    if (m_strPrinterName.isEmpty())
        m_strPrinterName = name;
    else if (m_strDriverName.isEmpty())
        m_strDriverName = name;
    else if (m_strPortName.isEmpty())
        m_strPortName = name;
}
