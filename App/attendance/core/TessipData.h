#pragma once

#include "SqlText.h"

#include <QString>
#include <optional>

// The terminals (table Maquina) without a window: the lists of the terminal manager and of the
// reading dialog, the editor's checks and its one-statement save.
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

// Why an address cannot be a terminal's: "host:port" with a port that is no number from 1 to
// 65535. Empty when it can ("host", "host:port", "sim:NAME", an address of several colons).
QString addressProblem(const QString &ip);

// The machine number of another terminal (not exceptId) whose address is ip: the same text but
// for case and blanks, the default port written or not. No value when none has it.
std::optional<qint32> terminalWithAddress(const QString &ip, std::optional<qint32> exceptId, QString *error = nullptr);

// Stores a new terminal (oldId empty) or changes the terminal oldId, its number too, in one
// statement. False with the reason when the number is taken, the branch is gone, or the terminal
// to change no longer exists, or (the permission text) when the operator holds no
// Right::MoveToBranchAndTerminals.
bool save(const Terminal &terminal, std::optional<qint32> oldId, QString *error);

} // namespace TessipData
