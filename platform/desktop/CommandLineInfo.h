#pragma once

#include "AfxTypes.h"

#include <QString>
#include <QStringList>

// What the command line asks the start-up to do.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    virtual ~CCommandLineInfo() = default;

    // Takes one argument: a switch without its sign (bFlag), or a name.
    virtual void ParseParam(const QString& param, BOOL bFlag, BOOL bLast);

    // Takes the arguments in order. "-" starts a switch. "/" does too when a switch name follows
    // it, in any case; otherwise the argument is an absolute path and so a name.
    void ParseArguments(const QStringList& arguments);
    // Whether a switch, without its sign, is one that the command line knows, in any case.
    static bool IsSwitchName(const QString& name);

    ShellCommand m_nShellCommand = FileNew;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    // After "dde", the names that follow the file name: the shell's verb and its arguments.
    QStringList m_ddeArguments;

private:
    void ParseSwitch(const QString& name);
    void ParseName(const QString& name);
};
