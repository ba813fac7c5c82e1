#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTabWidget;
class QTimer;

// The splash window. ShowDialog shows it without blocking and arms its timer T; one second
// later the timer fires once and the start-up runs: login, screen-mode check, main window.
class FrmStartUp : public QWidget {
    Q_OBJECT
public:
    explicit FrmStartUp(QWidget *parent = nullptr);

    void ShowDialog();

    // The steps of the start-up; the program's own by default, replaced in tests.
    std::function<bool()> AcceptLogin;      // the login dialog's Accept
    std::function<bool()> StartApplication; // the main window's start
    std::function<void(int)> EndProgram;    // ends the program with an exit code

    QTimer *T;
    QTabWidget *TabStrip1;
    QLabel *LblTitle;
    QLabel *LblProduct;
    QLabel *LblVersion;
    QLabel *LblCorporation;

public slots:
    // The timer's event: disables T, then runs the start-up.
    void T_Timer();

private:
    void RunStartUp();
};
