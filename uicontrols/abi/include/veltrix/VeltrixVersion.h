#pragma once

// The version of the Veltrix library these headers belong to.
#define VELTRIX_VERSION_MAJOR 2
#define VELTRIX_VERSION_MINOR 0
#define VELTRIX_VERSION_STRING "2.00"
// For comparisons: (major << 8) | minor.
#define VELTRIX_VERSION ((VELTRIX_VERSION_MAJOR << 8) | VELTRIX_VERSION_MINOR)
