#pragma once

#include <QDate>
#include <QString>

// The demonstration's terminals: every terminal of the current database whose address is
// "sim:NAME" gets NAME.json in the simulator folder (made when missing, with the terminal's
// machine number), its branch's active employees enrolled, and that day's punches of the
// employees it serves (their group's schedule for the day, a few minutes early or late; a branch
// with several terminals shares its employees among them). The punches of a day are given once:
// running it again for the same day adds none.
namespace SimDemo {

struct Result {
    int terminals = 0; // sim: terminals found
    int enrolled = 0;  // people newly enrolled
    int punches = 0;   // records added
};

bool fillTerminals(const QString &simDir, const QDate &day, Result *result, QString *error);

} // namespace SimDemo
