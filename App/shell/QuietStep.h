#pragma once

#include "FailureLog.h"

#include <exception>

// Runs one step of a handler whose failures are skipped without a message; the failure is
// written to standard error with the step's name.
template <typename F> void quietly(const char *what, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        Log::failure(QStringLiteral("main window"),
                     QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Log::failure(QStringLiteral("main window"), QString::fromLatin1(what) + QStringLiteral(" failed"));
    }
}
