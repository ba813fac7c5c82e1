#pragma once

// The version of the Corvane library these headers belong to.
#define CORVANE_VERSION_MAJOR 3
#define CORVANE_VERSION_MINOR 0
#define CORVANE_VERSION_STRING "3.00"
// For comparisons: (major << 8) | minor.
#define CORVANE_VERSION ((CORVANE_VERSION_MAJOR << 8) | CORVANE_VERSION_MINOR)
