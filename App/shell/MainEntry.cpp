/*
 * Starts the shared main window, which is not deleted on close, and always reports success.
 */
#include "MainEntry.h"
#include "FrmMain.h"

bool StartMainWindow()
{
    FrmMain &frame = FrmMain::shared();
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    frame.StartApplication();
    return true;
}
