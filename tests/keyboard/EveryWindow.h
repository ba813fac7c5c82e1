// Every window of the programs opened in turn, in the running edition: the windows the frame opens
// through the window registry (its list windows and the commands that show a window), as the
// menus open them, then the dialogs those windows open from their own buttons, made as their owners
// make them. A step runs on each window while it is up (a modal one from inside its own event
// loop, after it has chosen its default button), and the window is closed again.
//
// dialogClassesInSources() lists every dialog class the programs' sources declare, so that a
// suite can check that the walk reached each one: a window added later cannot slip past it.
#pragma once

#include "AllWindows.h"
#include "BonusEditor.h"
#include "ChangeCategoryDialog.h"
#include "DespedirDialog.h"
#include "Edition.h"
#include "EmpDevidas.h"
#include "FrmAttendanceEditor.h"
#include "FrmChangePassword.h"
#include "FrmDevidaEditor.h"
#include "FrmEmpEdit.h"
#include "FrmEmpFilter.h"
#include "FrmEmpHistory.h"
#include "FrmEmployee.h"
#include "FrmFeriaEditor.h"
#include "FrmGlobalAlterBaseSalary.h"
#include "FrmIRT.h"
#include "FrmLogIn.h"
#include "FrmMonthYear.h"
#include "FrmNormalize.h"
#include "FrmReader.h"
#include "FrmRptAttendance.h"
#include "FrmScheduleEditore.h"
#include "FrmSelectDate.h"
#include "FrmSelectDate_B.h"
#include "FrmSelectEmp.h"
#include "FrmSelectList.h"
#include "FrmSubsidoEditor.h"
#include "FrmTessipEditor.h"
#include "ListWindow.h"
#include "PremioEditor.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

namespace EveryWindow {

using Step = std::function<void(QWidget *window)>;

// Notes each window as it is shown; step() runs the step on those still up, once each.
class Recorder : public QObject {
public:
    explicit Recorder(Step step) : m_step(std::move(step))
    {
        qApp->installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { visitModal(); });
        m_timer.start(0);
    }
    ~Recorder() override { qApp->removeEventFilter(this); }

    // The object names of every window visited and the names of its classes.
    QSet<QString> seen;

    // Runs the step on every window shown and not yet visited.
    void visitShown()
    {
        const QList<QPointer<QWidget>> shown = m_shown;
        for (const QPointer<QWidget> &w : shown)
            if (w && w->isVisible())
                visit(w);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && !w->inherits("QMenu"))
                m_shown << w;
        }
        return false;
    }

private:
    void visit(QWidget *w)
    {
        if (m_visited.contains(w))
            return;
        m_visited << w;
        seen << w->objectName();
        for (const QMetaObject *m = w->metaObject(); m; m = m->superClass())
            seen << QString::fromLatin1(m->className());
        m_step(w);
    }

    // A modal window is visited from inside its own loop, then closed so that its opener returns.
    void visitModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        visit(modal);
        modal->close();
    }

    Step m_step;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_shown;
    QSet<QWidget *> m_visited;
};

// The window commands of the frame, with their arguments; the employee's are for employee 12.
struct Opened {
    Cmd::Key key;
    QVariantList args;
};

inline QList<Opened> windowCommands(QObject *employeeList)
{
    const QVariantList employee{12, QStringLiteral("Ana Silva")};
    return {
        {Cmd::CompanyShowDialog, {}},
        {Cmd::TessipShowDialog, {}},
        {Cmd::PolicyShowDialog, {}},
        {Cmd::PontoManagerShowDialog, {}},
        {Cmd::FinanceEffectShowDilaog, {}},
        {Cmd::RptSalaryShowDialog, {}},
        {Cmd::PrintEmprestimoRun, {}},
        {Cmd::SubsidoViewerRun, {}},
        {Cmd::ChangePasswordShowDialog, {}},
        {Cmd::SecurityManagerShowDialog, {}},
        {Cmd::SqlShow, {}},
        {Cmd::EmpFeriaShowDialog, employee},
        {Cmd::EmpHistoryShowDialog, employee},
        {Cmd::EmpEditShowDialog, {QVariant::fromValue(employeeList), false, 12}},
        {Cmd::EmpEditShowDialog, {QVariant::fromValue(employeeList), true, 0}},
    };
}

// The dialogs the windows open from their own buttons and lists, made as their owners make them
// and shown (a dialog chooses its default button as it shows).
inline QList<std::function<QWidget *(QWidget *owner)>> innerDialogs()
{
    const auto dialogOf = [](QWidget *owner) { return owner->findChildren<QDialog *>(Qt::FindDirectChildrenOnly).value(0); };
    return {
        [](QWidget *o) -> QWidget * { return new FrmLogIn(o); },
        [](QWidget *o) -> QWidget * { return new FrmChangePassword(o); },
        [](QWidget *o) -> QWidget * { return new FrmMonthYear(o); },
        [](QWidget *o) -> QWidget * { return new FrmSelectDate(o); },
        [](QWidget *o) -> QWidget * { return new FrmSelectDate_B(o); },
        [](QWidget *) -> QWidget * { return &FrmSelectPonto::shared(); },
        [](QWidget *) -> QWidget * { return &FrmSelectCategory::shared(); },
        [](QWidget *o) -> QWidget * { return new FrmSelectEmp(o); },
        [](QWidget *o) -> QWidget * { return new FrmEmpFilter(o); },
        [](QWidget *o) -> QWidget * { return new FrmScheduleEditore(o); },
        [](QWidget *o) -> QWidget * { return new FrmNormalize(o); },
        [](QWidget *o) -> QWidget * { return new FrmReader(o); },
        [](QWidget *o) -> QWidget * { return new FrmRptAttendance(o); },
        [](QWidget *o) -> QWidget * { return new FrmTessipEditor(o); },
        [](QWidget *o) -> QWidget * { return new FrmAttendanceEditor(o); },
        [](QWidget *o) -> QWidget * { return new FrmDevidaEditor(o); },
        [](QWidget *o) -> QWidget * { return new FrmGlobalAlterBaseSalary(o); },
        [](QWidget *o) -> QWidget * { return new EmpDevidasWindow(o); },
        [](QWidget *o) -> QWidget * { return new FrmIRT(o); },
        [](QWidget *o) -> QWidget * { return new FrmSubsidoEditor(o); },
        [](QWidget *o) -> QWidget * { return new FrmEmpHistory(o); },
        [](QWidget *o) -> QWidget * { return new FrmFeriaEditor(o); },
        [dialogOf](QWidget *o) { return new DespedirDialog(o), dialogOf(o); },
        [dialogOf](QWidget *o) { return new ChangeCategoryDialog(o), dialogOf(o); },
        [dialogOf](QWidget *o) { return new BonusEditor(o), dialogOf(o); },
        [dialogOf](QWidget *o) { return new PremioEditor(o), dialogOf(o); },
    };
}

// Opens every window of the running edition and runs the step on each; returns the class and
// object names of the windows reached. The operator must be logged in with the rights the
// windows ask for.
inline QSet<QString> walk(const Step &step)
{
    WindowRegistry::clear();
    registerAllWindows();
    Recorder recorder(step);

    // The list windows, each shown on its own.
    for (const Cmd::Key key : {Cmd::FrmEmployee, Cmd::FrmTransferancia, Cmd::FrmHistoryViewer, Cmd::FrmDespedidosViewer,
                               Cmd::FrmAttendanceViewer, Cmd::FrmPontoSale}) {
        ListWindow *list = WindowRegistry::listWindow(QString(key));
        if (!list || !list->widget())
            continue;
        list->widget()->show();
        QApplication::processEvents();
        recorder.visitShown();
    }
    QObject *employees = dynamic_cast<QObject *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));

    // The frame's window commands, and the employee filter.
    for (const Opened &o : windowCommands(employees)) {
        WindowRegistry::run(QString(o.key), o.args);
        QApplication::processEvents();
        recorder.visitShown();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !WindowRegistry::listWindowOf(w))
                w->close();
    }
    WindowRegistry::runClauseDialog(QString(Cmd::EmpFilterGetFilter));

    // The dialogs opened from inside the windows.
    QWidget owner;
    for (const auto &make : innerDialogs()) {
        QWidget *d = make(&owner);
        if (!d)
            continue;
        d->show();
        QApplication::processEvents();
        recorder.visitShown();
        d->hide();
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    WindowRegistry::deleteInstances();
    QApplication::processEvents();
    return recorder.seen;
}

// The names of the dialog classes the programs' sources declare (App/, every edition).
inline QStringList dialogClassesInSources(const QString &sourceRoot)
{
    QStringList names;
    const QRegularExpression declared(QStringLiteral(R"(class\s+(\w+)\s*:\s*public\s+QDialog\b)"));
    QDirIterator it(sourceRoot + QStringLiteral("/App"), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();)
            names << m.next().captured(1);
    }
    names.sort();
    return names;
}

} // namespace EveryWindow
