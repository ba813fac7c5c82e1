#pragma once

#include <functional>

// Runs a job on a thread of its own and waits for its end while the window system goes on
// handling events, so that the window keeps painting during a terminal's long answers. The
// caller disables what must not start twice meanwhile. The job must not touch widgets.
void runOffThread(const std::function<void()> &job);
