#pragma once

#include "FrmMainLogic.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class ListWindow;
struct FrameMenu;
struct FrameStates;
struct MenuItem;
struct ToolbarKey;
class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QKeyEvent;
class QMenu;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;

// The multiple-document frame of both HR programs: menus, toolbar, search band and status bar,
// with the list windows of the other subsystems inside it. One shared instance for the run.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The frame of the run: nullptr before it is made.
    static FrmMain *current();
    // The frame of the run, made on first use.
    static FrmMain &shared();

    // Called once after the login: rights, dynamic menus, the operator in the status bar, all
    // of the operator's branches, then the employee list (and with it the frame).
    void StartApplication();
    // Rebuilds the group and branch menus and the branch button's drop-down list.
    void LoadMenus();

    // For the list windows and the other windows of the programs.
    // Shows a widget as a child window of the frame (added on first use) and brings it to the
    // front; shows the frame too.
    void ShowChild(QWidget *widget);
    static void ShowInFrame(QWidget *widget);
    // Writes "<n> Listed" into status panel 6.
    static void ShowListedCount(int rows);
    void setPanelText(int panel, const QString &text); // panels 1 to 8
    QString panelText(int panel) const;
    int panelWidth(int panel) const;
    // A toolbar button by key (the branch button: "PONTO"); nullptr for an unknown key.
    QAction *toolButton(const QString &key) const;
    // A menu item or menu by name ("MnuCompany", "MnuRptFinance" ...); nullptr when the edition
    // has no such item. The control arrays are the members MnuGroup, MnuPonto, MnuFontSize,
    // MnuLanguage and MnuEmploymentTrendOption. The menus are built from MenuTable.h.
    QAction *item(const QString &name) const;
    QStringList itemNames() const;
    // The branch filter: the chosen branch's ID or 1000 for all, and its name or "Todos".
    int pontoTag() const { return m_pontoTag; }
    QString pontoToolTip() const;
    // The branch button's drop-down list.
    QList<QAction *> pontoDropDown() const;
    QMdiArea *mdiArea() const { return MDI; }

    // The operator's actions, as the toolbar, the drop-down list and the Windows menu run them.
    void TB_ButtonClick(const QString &key);
    void TB_ButtonMenuClick(QAction *dropDownItem);
    void Cascade();
    void TileVertically();
    void TileHorizontally();

    // What ends the program after a successful logout (tests replace it).
    static void setProgramEnd(std::function<void()> end);

    // The frame's controls, under their names.
    QToolBar *TB = nullptr;
    QWidget *Pic = nullptr;
    QLineEdit *TXT = nullptr;
    QTabBar *T1 = nullptr;
    QTabBar *T2 = nullptr;
    QStatusBar *SB = nullptr;
    QMdiArea *MDI = nullptr;
    QMenu *MnuEmpOption = nullptr;
    QMenu *MnuDespedimentoOption = nullptr;
    QMenu *MnuData = nullptr;
    QMenu *MnuAttendanceOptions = nullptr;
    QAction *MnuReset = nullptr;
    QAction *MnuNormalise = nullptr;
    QAction *MnuGenerateDiscount = nullptr;
    QAction *MnuReadReportsLocally = nullptr; // Corlanth only: sets BasReport::ReadReportsLocally
    QList<QAction *> MnuGroup;
    QList<QAction *> MnuPonto;
    QList<QAction *> MnuFontSize;
    QList<QAction *> MnuLanguage;
    QList<QAction *> MnuEmploymentTrendOption;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab walk the search box, the toolbar's shown keys and the active child window.
    bool focusNextPrevChild(bool next) override;

private:
    friend class FrameSubWindow;
    void buildToolbar();
    QAction *addToolKey(const ToolbarKey &k);
    QAction *addBranchButton(const ToolbarKey &k);
    // The keyboard's way through the frame (FrmMainKeys.cpp): the toolbar's keys in the Tab
    // chain, pressed by Space or Enter, the branch list dropped down by Alt+Down, Down or F4.
    void reachKeysByKeyboard();
    bool toolKeyPressed(QToolButton *button, QKeyEvent *event);
    void dropBranchList();
    bool keyReachable(int index) const;
    // Moves the focus from one stop of the frame (0 the search box, then each key, last the
    // active child window) to the next one that takes it; false when none does.
    bool focusFrom(int stop, bool next);
    bool focusStop(int stop, bool next);
    // Tab past the last control of the active child (or Shift+Tab before its first).
    void leaveChild(bool next);
    QMdiSubWindow *newSubWindow();
    void buildSearchBand();
    void buildStatusBar();
    void buildMenus();
    void registerShellCommands();
    QMenu *addMenu(QMenu *parent, const MenuItem &m);
    QAction *addItem(QMenu *parent, const MenuItem &m);
    // Runs a command: the frame's own, or one registered by another subsystem ("Not ready."
    // when there is none).
    void command(const QString &key, const QVariantList &args = {});
    void notReady();

    void ApplySecurity();
    void hideEmptyMenus();
    void ApplySearchFilter();
    void setBranchState(int tag, const QString &toolTip);
    bool openList(const QString &name, bool quietWhenMissing);
    void openAttendance();
    void showPontoSale();
    void bringToFront(QWidget *widget);
    // Shows a list from its toolbar key and brings it to the front, activated as the frame's
    // active child.
    void showFromKey(ListWindow *w);
    void rebuildArray(QList<QAction *> &array, QMenu *menu, const QString &name, bool readOk,
                      const QList<FrmMainLogic::MenuEntry> &rows, const std::function<void(QAction *)> &onTrigger);
    void onSubWindowActivated(QMdiSubWindow *sub);
    void activateChild(QMdiSubWindow *sub);
    // What the list windows ask for (FrameRequests.h).
    void listenToWindows();
    void applyStates(const FrameStates &states);
    void onListActivated(ListWindow *w);
    void onListDeactivated(ListWindow *w);
    void onListNeedsChanged(ListWindow *w);
    void onSearchAnswered(const QString &text);
    void onMenuRequested(const FrameMenu &menu, const QPoint &globalPos);
    void fillWindowList();
    void updateClock();
    void layoutBand();
    void layoutPanels();
    void arrange(bool sideBySide);
    QList<QMdiSubWindow *> arrangedWindows() const;
    static QSize childMinimumSize(QMdiSubWindow *sub);
    QRect firstPlacement(QMdiSubWindow *sub, const QRect &area) const;
    void onAreaResized();
    void forgetFirstPlacement(QMdiSubWindow *sub);

    QHash<QString, std::function<void(const QVariantList &)>> m_ownCommands;
    QHash<QString, QAction *> m_items;
    QHash<QString, QAction *> m_keys;
    QList<QAction *> m_positions;
    QToolButton *m_pontoButton = nullptr;
    // The toolbar's keys in the order of the bar, with the action that shows or hides each (none
    // for the bar's extension button, last).
    QList<std::pair<QAction *, QToolButton *>> m_keyButtons;
    bool m_dropByKeys = false;
    QAction *m_pontoAction = nullptr; // the button's own action: its tooltip names the branch
    QMenu *m_pontoMenu = nullptr;
    QMenu *m_moveGroupMenu = nullptr;
    QMenu *m_movePontoMenu = nullptr;
    QMenu *m_windowListMenu = nullptr;
    int m_pontoTag = 1000;
    QWidget *m_panelRow = nullptr;
    QList<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
    QMdiSubWindow *m_activeSub = nullptr;
    // Children still at the placement they opened with, and that placement.
    QList<std::pair<QPointer<QMdiSubWindow>, QRect>> m_firstPlaced;
    QPointer<QWidget> m_activeList; // the widget of the list window whose needs hold
    QSize m_checkedScreen;
    bool m_ending = false;
};
