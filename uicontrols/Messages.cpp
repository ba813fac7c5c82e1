/*
 * Routes the library's message boxes. A handler set by the host takes them; otherwise the Qt
 * prompter is installed once and shows them.
 */
#include "Messages.h"

#include "Factory.h"
#include "Prompter.h"
#include "QtPrompter.h"
#include "Veltrix.h"

#include <mutex>

namespace Veltrix {

namespace {

MessageHandler &handler()
{
    // The handler is created on first use and stays empty until setMessageHandler, and an empty
    // handler brings back the Qt box.
    static MessageHandler h;
    return h;
}

} // namespace

void setMessageHandler(MessageHandler h)
{
    handler() = std::move(h);
}

void showMessage(const QString &text)
{
    showMessage(text, MsgIcon::Information, QString::fromLatin1(LibraryName));
}

void showMessage(const QString &text, MsgIcon icon, const QString &title)
{
    if (const MessageHandler &h = handler()) {
        // The handler gets only Critical or Information, so any other icon arrives as Information.
        h(text, icon == MsgIcon::Critical ? MessageIcon::Critical : MessageIcon::Information, title);
        return;
    }
    // The library's hosts are widget programs: Qt's message box is their default prompter.
    static std::once_flag qtDialogs;
    // The prompter is installed at the first fallback only, even across threads.
    std::call_once(qtDialogs, [] { installQtPrompter(); });
    prompter().message(text, icon, MsgButtons::Ok, title);
}

} // namespace Veltrix
