#include "Messages.h"

#include "Prompter.h"
#include "QtPrompter.h"
#include "Veltrix.h"

#include <mutex>

namespace Veltrix {

void showMessage(const QString &text)
{
    // The library's hosts are widget programs: Qt's message box is their default prompter. A
    // prompter set by a test still answers in its place.
    static std::once_flag qtDialogs;
    std::call_once(qtDialogs, [] { installQtPrompter(); });
    prompter().message(text, MsgIcon::Information, MsgButtons::Ok, QString::fromLatin1(LibraryName));
}

} // namespace Veltrix
