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

// Why an address cannot be a terminal's, in the edition's language: it does not read as
// Terminals::TerminalAddress reads it (a port that is no number from 1 to 65535, several ":"
// outside brackets ...). Empty when it can.
QString addressProblem(const QString &ip);

// Another terminal (not exceptId) whose address leads where ip does: the same host and port
// number however they are written ("127.0.0.1:05105" is "127.0.0.1:5105", "10.0.0.9" is
// "10.0.0.9:5005"), or the same simulated terminal. No value when none does (or the terminals
// could not be read: error says why).
struct Other {
    qint32 id = 0;
    QString ip; // its address as stored
};
std::optional<Other> terminalWithAddress(const QString &ip, std::optional<qint32> exceptId, QString *error = nullptr);

// Why a terminal (not exceptId) cannot have the address ip: addressProblem's reason, or the
// other terminal that has it, in the edition's language. Empty when it can, or when the terminals
// could not be read (error then says why).
QString addressRefusal(const QString &ip, std::optional<qint32> exceptId, QString *error = nullptr);

// Stores a new terminal (oldId empty) or changes the terminal oldId, its number too, in one
// transaction that waits for any other save of a terminal. Nothing is stored and the answer is
// false with the reason when the address is refused (addressRefusal: the reason goes to refusal
// as well), the number is taken, the branch is gone, the terminal to change no longer exists, or
// (the permission text) when the operator holds no Right::MoveToBranchAndTerminals.
bool save(const Terminal &terminal, std::optional<qint32> oldId, QString *error, QString *refusal = nullptr);

} // namespace TessipData
