#include "ChildListWindow.h"

#include "BasMain.h"
#include "Db.h"
#include "FrmMain.h"
#include "Prompter.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace {

constexpr int TwipsPerPixel = 15;

QString cellFor(const QVariant &v, bool date)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (date) // SQLite gives dates as text
        return Db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

} // namespace

ChildListWindow::ChildListWindow(const QString &name, const QString &source, QList<ListColumn> columns,
                                 ListFilters::BranchColumns branches, QWidget *parent)
    : QWidget(parent), m_name(name), m_source(source), m_columns(std::move(columns)), m_branches(branches)
{
    setObjectName(name);
    m_model = new QStandardItemModel(0, int(m_columns.size()), this);
    LV = new QTableView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setModel(m_model);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setSortingEnabled(false);
    LV->verticalHeader()->hide();
    LV->verticalHeader()->setDefaultSectionSize(LV->fontMetrics().height() + 6);
    LV->setWordWrap(false);
    LV->viewport()->installEventFilter(this);
    for (int c = 0; c < m_columns.size(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(m_columns[c].header));
        LV->setColumnWidth(c, m_columns[c].widthTwips / TwipsPerPixel);
    }
    LV->horizontalHeader()->setStretchLastSection(true);
    connect(LV, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            rowDoubleClicked(i.row());
    });
}

ChildListWindow::~ChildListWindow() = default;

QRect ChildListWindow::listRect(QSize inner)
{
    return {100, 100, qMax(0, inner.width() - 200), qMax(0, inner.height() - 200)};
}

void ChildListWindow::ShowDialog()
{
    FrmMain::ShowInFrame(this);
}

void ChildListWindow::Activated()
{
    BasMain::ActiveViewName = m_name;
}

void ChildListWindow::setFilter(const Db::SqlText &clause)
{
    m_filter = clause.isEmpty() ? ListFilters::BranchFilter(m_branches, ListFilters::AllSitesTag) : clause;
    LoadList();
}

void ChildListWindow::LoadList()
{
    m_model->removeRows(0, m_model->rowCount());
    m_rows.clear();
    Db::Recordset rs;
    QString error;
    // The source is the window's own view name; the clause carries its values bound.
    const Db::SqlText sql = Db::SqlText(QStringLiteral("SELECT * FROM ") + m_source) + m_filter + QStringLiteral(" ORDER BY ID");
    if (!Db::query(sql, rs, &error)) {
        MsgBox(error, MsgIcon::Critical);
        FrmMain::ShowListedCount(0);
        return;
    }
    m_fields = rs.fields();
    QList<int> fieldOf;
    for (const ListColumn &c : m_columns)
        fieldOf << rs.indexOf(QString::fromUtf8(c.field));
    const int idField = rs.indexOf(QStringLiteral("ID"));
    m_model->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        m_rows << rs.rows().at(r);
        for (int c = 0; c < m_columns.size(); ++c) {
            auto *item = new QStandardItem(fieldOf[c] < 0 ? QString() : cellFor(rs.value(r, fieldOf[c]), m_columns[c].date));
            if (c == 0)
                item->setData(rs.value(r, idField), Qt::UserRole);
            m_model->setItem(r, c, item);
        }
    }
    FrmMain::ShowListedCount(rs.rowCount());
}

int ChildListWindow::selectedRow() const
{
    const QModelIndexList rows = LV->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = LV->currentIndex();
    for (const QModelIndex &i : rows)
        if (current.isValid() && i.row() == current.row())
            return i.row();
    return rows.first().row();
}

int ChildListWindow::rowCount() const
{
    return m_model->rowCount();
}

int ChildListWindow::rowId(int row) const
{
    return m_model->data(m_model->index(row, 0), Qt::UserRole).toInt();
}

QVariant ChildListWindow::rowValue(int row, const QString &field) const
{
    // PostgreSQL names the columns in lower case.
    int f = -1;
    for (int i = 0; i < m_fields.size() && f < 0; ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            f = i;
    if (row < 0 || row >= m_rows.size() || f < 0)
        return {};
    return m_rows.at(row).value(f);
}

QString ChildListWindow::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column)).toString();
}

void ChildListWindow::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_model->removeRow(row);
    m_rows.removeAt(row);
}

bool ChildListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton && selectedRow() >= 0)
            rowMenuRequested(m->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void ChildListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect tw = listRect(size() * TwipsPerPixel);
    LV->setGeometry(tw.x() / TwipsPerPixel, tw.y() / TwipsPerPixel, tw.width() / TwipsPerPixel, tw.height() / TwipsPerPixel);
}
