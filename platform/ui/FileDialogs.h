#pragma once

#include <QString>

class QAbstractFileIconProvider;
class QFileDialog;
class QLocale;
class QWidget;

// The one way the programs show a file dialog: Qt's own dialog (never the desktop's native one)
// over a file-system model whose icons and types come from the files' names alone. Listing a
// folder therefore opens none of its files: on this system, closing any descriptor of a file
// drops every lock the process holds on it, and the SQLite database (with its -wal and -shm
// files) in a listed folder would lose the locks that keep other processes from checkpointing
// and deleting its journal under the program.
namespace FileDialogs {

// The chosen file, or an empty text when cancelled. folder may name a folder or a suggested file
// (with or without its folder); empty means the folder last used. filter as QFileDialog's.
QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString saveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

// The language of the dialogs' listings: the dates and sizes of the files are shown in it (Qt's
// own listing shows them in the system's). Until set, the system's. The texts of the dialogs
// themselves pass through the application's translators (context "FileDialogs" for ours).
void setShownLocale(const QLocale &locale);
// Gives a dialog the shown language: its own widgets' locale and a listing in it (as every dialog
// of openFileName and saveFileName has).
void attachShownLanguage(QFileDialog &dialog);

// The icon provider that reads names only, for every other file-system model of a window (the
// print dialog's file name completer).
QAbstractFileIconProvider *nameOnlyIconProvider();

// Refuses a file this process holds open (WholeFile::isHeldOpen: the database and its journal
// files, by any name) as the operator's choice: shows "<path> is in use by the
// program and cannot be chosen." over parent and answers true; false (nothing shown) for any
// other file. Every place where the operator names a file to write asks it first.
bool refuseHeldOpen(QWidget *parent, const QString &title, const QString &path);

} // namespace FileDialogs
