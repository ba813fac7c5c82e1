#pragma once

#include <cstdio>
#include <exception>

// Runs one step of a handler whose failures are skipped without a message; the failure is
// written to standard error with the step's name.
template <typename F> void quietly(const char *what, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "main window: %s: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "main window: %s failed\n", what);
    }
}
