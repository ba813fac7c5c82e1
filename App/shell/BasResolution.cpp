/*
 * EnsureScreenResolution offers 1024 x 768 when the screen is smaller in both directions. It asks
 * before testing the mode, then applies the mode or offers a restart. Only the operator's cancel
 * gives false.
 */
#include "BasResolution.h"
#include "Display.h"
#include "Edition.h"
#include "Prompter.h"
#include "TextChoice.h"

namespace BasResolution {

bool EnsureScreenResolution()
{
    const QSize size = display().screenSize();
    // Both sides must be short: 800 x 600 is offered the mode, while 1280 x 600 returns true
    // without a question.
    if (!(size.width() < 1024 && size.height() < 768))
        return true;

    // Any answer other than OK, including closing the box, gives false.
    if (MsgBox(chooseText(
                   {.pelmora = "The system will set your screen resolution to 768 x 1024.\nPress OK to continue...",
                    .corlanth = "O sistema irá definir a resolução do ecrã para 768 x 1024.\nPressione OK para continuar..."}),
               MsgIcon::Exclamation, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return false;

    const int test = display().testMode(1024, 768);
    // A mode that passed the test but could not be applied is reported as not supported,
    // never as changed.
    if (test == Display::ModeCanBeSet && display().applyMode(1024, 768)) {
        MsgBox(chooseText({.pelmora = "Screen resolution changed", .corlanth = "Resolução da tela mudou"}), MsgIcon::Information,
               MsgButtons::Ok, QStringLiteral("Resolution Changed"));
        return true;
    }
    // True whether or not the operator chooses to restart now.
    if (test == Display::ModeNeedsRestart) {
        if (MsgBox(chooseText(
                       {.pelmora = "You must restart your computer to apply these changes.\n\nDo you want to restart now?",
                        .corlanth =
                            "É necessário reiniciar o computador para aplicar estas alterações.\n\nDo you want to restart now?"}),
                   MsgIcon::None, MsgButtons::YesNo, QStringLiteral("Screen Resolution")) == MsgAnswer::Yes)
            display().restartMachine();
        return true;
    }
    // Reached by any other test result, and by a mode that passed the test but failed to apply; it
    // still returns true.
    MsgBox(chooseText({.pelmora = "Your display device does not supported the requested.\n"
                                  "You may not be able to view the all application buttons on the tool bar.",
                       .corlanth = "O dispositivo de exibição não apoiou o solicitado.\n"
                                   "You may not be able to view the all application buttons on the tool bar."}),
           MsgIcon::None, MsgButtons::Ok, QStringLiteral("Error"));
    return true;
}

} // namespace BasResolution
