#include "EndProgram.h"
#include "Edition.h"

#include <QCoreApplication>
#include <cstdio>

void EndProgram(int exitCode)
{
    if (exitCode != 0)
        std::fprintf(stderr, "%s: the start-up ended with code %d\n", qPrintable(appTitle()), exitCode);
    QCoreApplication::exit(exitCode);
}
