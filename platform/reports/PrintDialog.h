#pragma once

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace Reports {

// The print dialog of the preview: Qt's, with file choosers that read no file of the folders
// they list (see FileDialogs.h).
std::unique_ptr<QPrintDialog> printDialog(QPrinter *printer, QWidget *parent);

} // namespace Reports
