#pragma once

#include "SqlText.h"

#include <QString>
#include <optional>

// The terminals (table Maquina) without a window: the lists of the terminal manager and of the
// reading dialog, the editor's checks and its save.
namespace TessipData {

// Every terminal of every branch, in machine-number order (the terminal manager).
Db::SqlText allTerminalsQuery();
// The terminals of the operator's branches (the reading dialog).
Db::SqlText operatorTerminalsQuery(int userId);
// One terminal with its branch.
Db::SqlText terminalQuery(qint32 id);

// A machine number as typed: digits only (blanks around them allowed), from 1 to 2147483647.
std::optional<qint32> machineNumber(const QString &text);

struct Terminal {
    qint32 id = 0;
    int pontoId = 0;
    QString ip;
    QString note;
};

// The editor's check before a save: a machine number, an address that is not blank and a branch.
// The terminal to store (address trimmed), or no value.
std::optional<Terminal> validate(const QString &idText, const QString &ip, std::optional<int> pontoId, const QString &note);

// Stores a new terminal (oldId empty) or changes the terminal oldId, its number too, in one
// transaction that waits for any other save of a terminal. Nothing is stored and the answer is
// false with the reason when the address is refused (the reason, in the edition's language, goes
// to refusal as well: an address that does not read as Terminals::TerminalAddress reads it, with a
// port from 1 to 65535, or one that leads where another row's address does, the same host and port
// number however written), the number is taken, the branch is gone, the terminal to change no
// longer exists, or (the permission text) when the operator holds no Right::MoveToBranchAndTerminals.
// Why the terminal id at ip may not be read: a row of a lower number leads to the same terminal
// (as save() compares addresses, names resolved again now), and the punches of one terminal are
// stored under one number only. Empty when it may, or when the terminals could not be read
// (error then says why).
QString readRefusal(qint32 id, const QString &ip, QString *error = nullptr);

bool save(const Terminal &terminal, std::optional<qint32> oldId, QString *error, QString *refusal = nullptr);

} // namespace TessipData
