/*
 * Builds the splash window and runs the program's start-up from it. The constructor lays out the
 * title labels, fills the three start-up steps with the program's own login, main-window start and
 * program end, and prepares a one-shot timer. ShowDialog centres the splash and arms that timer.
 * When it fires, T_Timer hands over to RunStartUp, which runs login, screen-mode check and main
 * window in that order and ends the program at the first step that fails.
 */
#include "FrmStartUp.h"
#include "AppVersion.h"
#include "BasResolution.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "EndProgram.h"
#include "FrmLogIn.h"
#include "MainEntry.h"
#include "TextChoice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

FrmStartUp::FrmStartUp(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmStartUp"));
    setWindowTitle(appTitle());
    setFixedSize(560, 380);

    AcceptLogin = [this] {
        FrmLogIn login(this);
        // Over the lower part of the splash, below its title.
        login.adjustSize();
        // Centred across the splash, with its top 150 pixels below the splash's top: on a 560-wide
        // splash at x 200, a 300-wide dialog lands at x 329.
        login.move(geometry().center().x() - login.width() / 2, y() + 150);
        return login.Accept();
    };
    StartApplication = [] { return StartMainWindow(); };
    // The global EndProgram is qualified because the member of the same name hides it.
    EndProgram = [](int code) { ::EndProgram(code); };

    T = new QTimer(this);
    T->setObjectName(QStringLiteral("T"));
    T->setInterval(1000);
    // Single-shot, so the start-up runs once for each ShowDialog.
    T->setSingleShot(true);
    connect(T, &QTimer::timeout, this, &FrmStartUp::T_Timer);

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    auto *page = new QWidget;
    TabStrip1->addTab(page, appTitle());

    LblTitle = new QLabel(appTitle(), page);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    QFont titleFont = LblTitle->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    LblTitle->setFont(titleFont);
    LblTitle->setAlignment(Qt::AlignCenter);

    LblProduct = new QLabel(chooseText({.pelmora = "Human resources office\nEmployees, attendance, payroll and leave",
                                        .corlanth = "Gabinete de recursos humanos\nFuncionários, presenças, salários e férias"}),
                            page);
    LblProduct->setObjectName(QStringLiteral("LblProduct"));
    LblProduct->setAlignment(Qt::AlignCenter);

    LblVersion = new QLabel(page);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblVersion->setAlignment(Qt::AlignCenter);

    LblCorporation = new QLabel(page);
    LblCorporation->setObjectName(QStringLiteral("LblCorporation"));
    LblCorporation->setAlignment(Qt::AlignCenter);

    auto *pageLayout = new QVBoxLayout(page);
    // The title stays clear of the login dialog, which opens over the middle of the splash.
    pageLayout->addSpacing(8);
    pageLayout->addWidget(LblTitle);
    pageLayout->addWidget(LblProduct);
    pageLayout->addWidget(LblVersion);
    pageLayout->addStretch();
    pageLayout->addWidget(LblCorporation);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(TabStrip1);
    setStyleSheet(
        QStringLiteral("FrmStartUp { background: #1f3b5c; } QTabWidget::pane { background: #f4f6f9; border: 1px solid #9aa7b5; }"
                       "#LblTitle { color: #1f3b5c; } #LblProduct { color: #44515e; } #LblCorporation { color: #6a7480; }"));

    // Load: the registered sign, no caption on the tab; Corlanth also shows its version.
    LblCorporation->setText(QStringLiteral("\u00AE ") + appTitle() +
                            chooseText({.pelmora = " HR office system", .corlanth = " Sistema de recursos humanos"}));
    TabStrip1->setTabText(0, QString());
    // Only Corlanth shows the version, as major.minor.revision.
    if (isCorlanth())
        LblVersion->setText(QStringLiteral("%1.%2.%3").arg(appVersionMajor()).arg(appVersionMinor()).arg(appVersionRevision()));
}

void FrmStartUp::ShowDialog()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    T->start();
}

void FrmStartUp::T_Timer()
{
    T->stop();
    RunStartUp();
}

void FrmStartUp::RunStartUp()
{
    TabStrip1->setTabText(0, QString());
    if (!AcceptLogin()) {
        // A declined login ends the program with code 0, as does a failed screen check; only a
        // failed main-window start gives 1.
        EndProgram(0);
        return;
    }
    // The splash closes before the screen check. RunProgram turned quit-on-last-window-closed off,
    // so this moment with no window open does not end the event loop.
    close();
    // User ID 1 skips the screen check.
    if (BasSecurity::CurrentUserID != 1 && !BasResolution::EnsureScreenResolution()) {
        EndProgram(0);
        return;
    }
    if (!StartApplication()) {
        EndProgram(1);
        return;
    }
    // From now on closing the last window (the main window) ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
}
