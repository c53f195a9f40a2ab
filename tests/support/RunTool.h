#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a command-line tool to its end: what it wrote to stdout and stderr, trimmed. Its exit code
// goes to exitCode, -1 when it could not start, crashed or was still running after timeoutMs.
QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr, int timeoutMs = 20000,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// This process's environment with one variable set.
QProcessEnvironment EnvironmentWith(const QString& name, const QString& value);
