#pragma once

#include <QtCore/qglobal.h>

// Symbols of the shared library that hosts may use; everything else stays inside it.
#if defined(VELTRIX_BUILDING)
#define VELTRIX_EXPORT Q_DECL_EXPORT
#else
#define VELTRIX_EXPORT Q_DECL_IMPORT
#endif
