/*
 * Logs a non-zero code as a failed start-up, then tells the Qt application to exit with that code.
 */
#include "EndProgram.h"
#include "Edition.h"
#include "FailureLog.h"

#include <QCoreApplication>

void EndProgram(int exitCode)
{
    if (exitCode != 0)
        Log::failure(appTitle(), QStringLiteral("the start-up ended with code %1").arg(QString::number(exitCode)));
    QCoreApplication::exit(exitCode);
}
