#pragma once

#include "LogTable.h"

#include <QDateTime>
#include <QString>

// Record files the program names itself: a read that could not be stored, and the rows of
// employee numbers the database does not know.
namespace RecordFile {

inline constexpr const char *FallbackSuffix = ".TESSIP";

// The data folder's records/ (Settings::dataDir()), where such files go.
QString recordsFolder();

// "IP-Branch-ddMMyyyyHHmmss.TESSIP" for the terminal's address and branch name at that time;
// every character other than a letter, a digit, '.', '_' or '-' becomes '_', so the name never
// leaves its folder.
QString fallbackName(const QString &ip, const QString &branch, const QDateTime &when);

// The name with "-n" before its extension (n = 2, 3 ...); the name itself for n = 1.
QString numberedName(const QString &name, int n);

// Makes folder when it is missing, with each missing folder above it, and flushes the folder
// holding each one made, so that the new folders survive a power cut as the files in them do.
// False with the reason when a folder cannot be made.
bool makeFolder(const QString &folder, QString *error = nullptr);

// Moves the file from to folder (made when missing) under name, or, when that name is taken,
// under name with "-2", "-3" ...; never over an existing file, in one step (the file is whole
// under one of its two names at every moment), both folders flushed. Gives the new path; empty
// with the reason on failure (the file then stays where it was).
QString moveToNewFile(const QString &from, const QString &folder, const QString &name, QString *error = nullptr);

// Writes the table to a new file in folder (made when missing) under name, or, when that name is
// taken, under name with "-2", "-3" ... before its extension; never over an existing file.
// Gives the path written; empty with the reason on failure.
QString saveToNewFile(const QString &folder, const QString &name, const LogTable &table, QString *error = nullptr);

// saveToNewFile in recordsFolder() under fallbackName(ip, branch, when).
QString saveFallbackFile(const QString &ip, const QString &branch, const QDateTime &when, const LogTable &table,
                         QString *error = nullptr);

} // namespace RecordFile
