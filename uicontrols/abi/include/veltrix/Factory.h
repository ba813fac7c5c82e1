#pragma once

#include "VeltrixExport.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace Veltrix {

// The library's class factory: a new control by its programmatic name ("Veltrix.TextBox",
// "Veltrix.Cadre" ...), or nullptr for a name the library does not serve, DateSupervisor
// included. Names compare without regard to case, as programmatic names do.
VELTRIX_EXPORT QWidget *create(const QString &progId, QWidget *parent = nullptr);

// The programmatic names of the controls the factory makes.
VELTRIX_EXPORT QStringList progIds();

// The library's message boxes (the text box's refused right click, the mover's refused change
// in a form designer) are Qt's message boxes with an OK button. A host, or a test, that answers
// them itself sets a handler; an empty one gives them back to Qt's message box.
enum class MessageIcon { Information, Critical };
using MessageHandler = std::function<void(const QString &text, MessageIcon icon, const QString &title)>;
VELTRIX_EXPORT void setMessageHandler(MessageHandler handler);

} // namespace Veltrix
