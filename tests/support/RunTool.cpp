/*
 * Runs a program while the caller waits and returns its output as text, and builds environments
 * for such runs.
 */
#include "support/RunTool.h"

#include <QProcess>

QString RunTool(const QString& program, const QStringList& arguments, int* exitCode, int timeoutMs,
                const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    // The wait also fails when the program never started; kill then does nothing, and the same
    // flag gives -1 below.
    if (!finished)
        process.kill();
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // All of stdout comes before stderr, whatever order they were written in.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

QProcessEnvironment EnvironmentWith(const QString& name, const QString& value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}
