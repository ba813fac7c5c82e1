#include "StartHarnloft.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

void StartHarnloft()
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("harnloft"));
    if (!QProcess::startDetached(program, {}))
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
}
