#pragma once

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace Reports {

// The print dialog of the preview: Qt's, with file choosers that read no file of the folders
// they list (see FileDialogs.h), and an "Output file" box whose OK refuses a file the process
// holds open (the database, its journal files) before Qt opens it to check it.
std::unique_ptr<QPrintDialog> printDialog(QPrinter *printer, QWidget *parent);

} // namespace Reports
