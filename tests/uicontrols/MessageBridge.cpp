// The library keeps its own prompter inside; the tests see its message boxes through the public
// message handler, which hands each one to the test's prompter.
#include "Factory.h"
#include "Prompter.h"

namespace {

const bool bridged = [] {
    Veltrix::setMessageHandler([](const QString &text, Veltrix::MessageIcon icon, const QString &title) {
        prompter().message(text, icon == Veltrix::MessageIcon::Critical ? MsgIcon::Critical : MsgIcon::Information,
                           MsgButtons::Ok, title);
    });
    return true;
}();

} // namespace
