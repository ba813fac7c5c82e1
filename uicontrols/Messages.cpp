#include "Messages.h"

#include "Prompter.h"
#include "Veltrix.h"

namespace Veltrix {

void showMessage(const QString &text)
{
    prompter().message(text, MsgIcon::Information, MsgButtons::Ok, QString::fromLatin1(LibraryName));
}

} // namespace Veltrix
