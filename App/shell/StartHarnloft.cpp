/*
 * Starts the harnloft program from the running program's own folder as a detached process, and
 * logs the failure when it cannot start.
 */
#include "StartHarnloft.h"
#include "FailureLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

void StartHarnloft()
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("harnloft"));
    if (!QProcess::startDetached(program, {}))
        Log::failure(QStringLiteral("Harnloft"), QStringLiteral("cannot start %1").arg(program));
}
