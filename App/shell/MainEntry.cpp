#include "MainEntry.h"

#include <QMainWindow>

// A minimal frame until the main window is built.
bool StartMainWindow()
{
    auto *frame = new QMainWindow;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->resize(1024, 720);
    frame->show();
    return true;
}
