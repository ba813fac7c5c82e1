#include "Messages.h"

#include "Prompter.h"
#include "QtPrompter.h"
#include "Veltrix.h"

#include <mutex>

namespace Veltrix {

void showMessage(const QString &text)
{
    showMessage(text, MsgIcon::Information, QString::fromLatin1(LibraryName));
}

void showMessage(const QString &text, MsgIcon icon, const QString &title)
{
    // The library's hosts are widget programs: Qt's message box is their default prompter. A
    // prompter set by a test still answers in its place.
    static std::once_flag qtDialogs;
    std::call_once(qtDialogs, [] { installQtPrompter(); });
    prompter().message(text, icon, MsgButtons::Ok, title);
}

} // namespace Veltrix
