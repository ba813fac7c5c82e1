#pragma once

#include "VeltrixExport.h"

#include <QStringList>

class QWidget;

namespace Veltrix {

// The library's class factory: a new control by its programmatic name ("Veltrix.TextBox",
// "Veltrix.Cadre" ...), or nullptr for a name the library does not serve, DateSupervisor
// included. Names compare without regard to case, as programmatic names do.
VELTRIX_EXPORT QWidget *create(const QString &progId, QWidget *parent = nullptr);

// The programmatic names of the controls the factory makes.
VELTRIX_EXPORT QStringList progIds();

} // namespace Veltrix
