/*
 * A separate window where user 1 types SQL and presses F5 to run it, with the rows shown read-only
 * in a grid. The event filter on the editor turns F5 into Run. Run checks the operator again, then
 * takes the selection or the whole text and passes it through SqlScript::split and SqlScript::run.
 * It hands any query that run returns in `shown` to the model behind DG. The model's rows are
 * dropped before each run, when the window closes and when it is destroyed.
 */
#include "FrmSQL.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "Prompter.h"
#include "SqlScript.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

FrmSQL::FrmSQL(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmSQL"));
    setWindowTitle(isCorlanth() ? QStringLiteral("Pelmora - Admin - Acesso Direto aos Dados")
                                : QStringLiteral("Pelmora - Admin - Direct data access"));

    // The window filters the editor's events, so F5 reaches eventFilter before the editor handles
    // it.
    TXT = new QPlainTextEdit;
    TXT->setObjectName(QStringLiteral("TXT"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    TXT->setFont(mono);
    TXT->installEventFilter(this);
    F2 = new QGroupBox(QStringLiteral("SQL Statment"));
    F2->setObjectName(QStringLiteral("F2"));
    auto *f2 = new QVBoxLayout(F2);
    f2->addWidget(TXT);

    // The window owns the model, and the grid only reads it: NoEditTriggers keeps its cells from
    // being edited.
    m_model = new QSqlQueryModel(this);
    DG = new QTableView;
    DG->setObjectName(QStringLiteral("DG"));
    DG->setModel(m_model);
    DG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DG->setAlternatingRowColors(true);
    DG->verticalHeader()->setDefaultSectionSize(22);
    F3 = new QGroupBox(QStringLiteral("Data viewer"));
    F3->setObjectName(QStringLiteral("F3"));
    auto *f3 = new QVBoxLayout(F3);
    f3->addWidget(DG);

    F1 = new QGroupBox;
    F1->setObjectName(QStringLiteral("F1"));
    auto *f1 = new QVBoxLayout(F1);
    // Stretch factors 1 and 2 give the editor a third of the frame's height and the grid the other
    // two thirds.
    f1->addWidget(F2, 1);
    f1->addWidget(F3, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(F1);
    resize(820, 600);
}

FrmSQL::~FrmSQL()
{
    // Clearing the model releases the query it still holds.
    m_model->clear();
}

FrmSQL &FrmSQL::shared()
{
    // A QPointer becomes null when the window is deleted, so the next call builds a new window
    // parented to the frame window.
    static QPointer<FrmSQL> instance;
    if (!instance)
        instance = new FrmSQL(FrameRequests::frameWindow());
    return *instance;
}

void FrmSQL::Show()
{
    // A refusal is logged with the operator's id before the message is shown.
    if (BasSecurity::CurrentUserID != 1) {
        Log::failure(QStringLiteral("direct data access"),
                     QStringLiteral("operator %1 is not user 1").arg(QString::number(BasSecurity::CurrentUserID)));
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return;
    }
    show();
    raise();
    activateWindow();
}

bool FrmSQL::Run()
{
    // Run is public and F5 reaches it without Show, so it repeats the user 1 check.
    if (BasSecurity::CurrentUserID != 1) {
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return false;
    }
    const QTextCursor cursor = TXT->textCursor();
    // A selection holds paragraph separators where the text has line breaks.
    const QString text =
        cursor.hasSelection() ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')) : TXT->toPlainText();
    const QStringList statements = SqlScript::split(text);
    // An empty statement list returns true before the clear below, so the grid keeps the rows of
    // the previous run.
    if (statements.isEmpty())
        return true;
    // The grid lets go of an earlier run's rows before the statements run.
    m_model->clear();
    QString error;
    std::optional<QSqlQuery> shown;
    // On a failed run the grid stays empty, since it was cleared above, and the caller gets false.
    if (!SqlScript::run(statements, shown, &error)) {
        MsgBox(error, MsgIcon::Critical);
        return false;
    }
    // When run leaves `shown` empty, the grid stays cleared; otherwise the query moves into the
    // model and its rows fill the grid.
    if (shown) {
        m_model->setQuery(std::move(*shown));
        DG->resizeColumnsToContents();
    }
    return true;
}

bool FrmSQL::eventFilter(QObject *watched, QEvent *event)
{
    // Only F5 pressed in the editor is taken and consumed, so the editor never inserts anything
    // for it; all other events go on to the base class.
    if (watched == TXT && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        Run();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSQL::closeEvent(QCloseEvent *event)
{
    // The grid lets its rows go with the window.
    m_model->clear();
    QWidget::closeEvent(event);
}
