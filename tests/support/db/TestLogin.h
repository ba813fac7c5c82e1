#pragma once

#include <QList>
#include <QString>

// The operator a test works as: his row and branches in the database, and the login state the
// program holds once he has logged in.
namespace TestLogin {

struct Operator {
    int id = 1;
    QString name = {};        // as the login leaves it (stored trimmed; "operator<id>" when empty)
    bool admin = false;       // the administrator flag of the login
    QList<int> rights = {};   // operation numbers
    QList<int> branches = {}; // his branches (User_Ponto); their Ponto rows must exist
};

// Stores the operator unless the database holds him already (password "x"), and gives him those
// of his branches he does not hold yet. A failed statement fails the test and returns false.
bool store(const Operator &op);
// The login state that BasSecurity::Login leaves: number, name, administrator flag and rights
// (loaded). The language and the work date are left as they are.
void logIn(const Operator &op);
// store, then logIn.
bool logInAs(const Operator &op);

} // namespace TestLogin
