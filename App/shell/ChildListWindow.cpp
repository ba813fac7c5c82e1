/*
 * ChildListWindow lists the rows of one database view in a QTableView backed by ChildListModel.
 * setFilter stores the condition and calls LoadList, which reads through ListFilters::ReadList.
 * LoadList hands the recordset to the model and keeps the field names for rowValue. The model maps
 * each column to a recordset field by name and turns cells into text only when the view asks for
 * them. Column 0 also carries the record's ID under Qt::UserRole, which rowId reads. Positions are
 * kept in twips and converted to pixels at 15 twips per pixel.
 */
#include "ChildListWindow.h"

#include "Db.h"
#include "FrmMain.h"
#include "Prompter.h"
#include "WallClock.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

namespace {

// Fixed conversion: a column of 1500 twips is 100 pixels wide.
constexpr int TwipsPerPixel = 15;

QString cellFor(const QVariant &v, bool date)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A column marked as a date is converted from whatever the driver gave, such as text, before
    // formatting; other columns format typed dates and date-times by their type.
    if (date) // SQLite gives dates as text
        return WallClock::shownDate(Db::toDate(v));
    if (v.typeId() == QMetaType::QDate)
        return WallClock::shownDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return WallClock::shownDate(v.toDateTime().date());
    return v.toString();
}

} // namespace

// The rows of a child list as the database gave them. A cell's text is made when the view asks
// for it, so a list of a few hundred thousand records costs little more than reading them.
class ChildListModel : public QAbstractTableModel {
public:
    ChildListModel(const QList<ListColumn> &columns, QObject *parent) : QAbstractTableModel(parent), m_columns(columns) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const QVariantList &row = m_rows.at(index.row());
        if (role == Qt::DisplayRole) {
            // m_fieldOf holds the recordset index of each column's field, or -1 when the view
            // lacks it, which shows an empty cell.
            const int f = m_fieldOf.value(index.column(), -1);
            return f < 0 ? QString() : cellFor(row.value(f), m_columns[index.column()].date);
        }
        // Only column 0 answers UserRole, with the ID field's value, or an invalid value when the
        // view has no ID.
        if (role == Qt::UserRole && index.column() == 0)
            return m_idField < 0 ? QVariant() : row.value(m_idField);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return QString::fromUtf8(m_columns[section].header);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Shows the records of a recordset: fields are found by name, the ID field keeps each row's key.
    void reset(const Db::Recordset &rs)
    {
        // reset replaces the rows and recomputes the column-to-field map, since another recordset
        // may order its fields differently.
        beginResetModel();
        m_rows = rs.rows();
        m_fieldOf.clear();
        for (const ListColumn &c : m_columns)
            m_fieldOf << rs.indexOf(QString::fromUtf8(c.field));
        m_idField = rs.indexOf(QStringLiteral("ID"));
        endResetModel();
    }

    // clear keeps the field map, so a later reset is still needed before rows show again.
    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    const QList<QVariantList> &rows() const { return m_rows; }

    // removeRecord itself does no range check; removeRow checks the row before calling it.
    void removeRecord(int row)
    {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

private:
    const QList<ListColumn> m_columns;
    QList<QVariantList> m_rows;
    QList<int> m_fieldOf;
    int m_idField = -1;
};

ChildListWindow::ChildListWindow(const QString &name, const QString &source, QList<ListColumn> columns,
                                 ListFilters::BranchColumns branches, QWidget *parent)
    : QWidget(parent), m_name(name), m_source(source), m_columns(std::move(columns)), m_branches(branches)
{
    setObjectName(name);
    m_model = new ChildListModel(m_columns, this);
    LV = new QTableView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setModel(m_model);
    // Read-only, with whole-row single selection, so selectedRow has at most one row to choose
    // from.
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    // A list of rows: the arrows move in it, Tab goes on to the next control.
    LV->setTabKeyNavigation(false);
    LV->setSortingEnabled(false);
    LV->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    LV->verticalHeader()->setDefaultSectionSize(LV->fontMetrics().height() + 6);
    LV->setWordWrap(false);
    // The filter watches the viewport, where the mouse events of the cells arrive.
    LV->viewport()->installEventFilter(this);
    for (int c = 0; c < m_columns.size(); ++c)
        LV->setColumnWidth(c, m_columns[c].widthTwips / TwipsPerPixel);
    LV->horizontalHeader()->setStretchLastSection(true);
    // Double clicks outside any row give an invalid index and are ignored.
    connect(LV, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            rowDoubleClicked(i.row());
    });
}

ChildListWindow::~ChildListWindow() = default;

QRect ChildListWindow::listRect(QSize inner)
{
    // For example, an inner size of 6000 x 4500 twips gives {100, 100, 5800, 4300}; below 200
    // twips a side becomes 0.
    return {100, 100, qMax(0, inner.width() - 200), qMax(0, inner.height() - 200)};
}

void ChildListWindow::ShowDialog()
{
    FrmMain::ShowInFrame(this);
}

void ChildListWindow::setFilter(const Db::SqlText &clause)
{
    // An empty clause becomes the branch filter of m_branches with ListFilters::AllSitesTag.
    m_filter = clause.isEmpty() ? ListFilters::BranchFilter(m_branches, ListFilters::AllSitesTag) : clause;
    LoadList();
}

void ChildListWindow::LoadList()
{
    Db::Recordset rs;
    QString error;
    // The source is the window's own view name; the clause carries its values bound.
    if (!ListFilters::ReadList(m_source, m_filter, rs, &error)) {
        // On a read error the list is emptied, the error is shown and the status bar count is 0.
        m_model->clear();
        MsgBox(error, MsgIcon::Critical);
        FrmMain::ShowListedCount(0);
        return;
    }
    // Field names are kept for rowValue, which looks them up without regard to case.
    m_fields = rs.fields();
    m_model->reset(rs);
    FrmMain::ShowListedCount(rs.rowCount());
}

int ChildListWindow::selectedRow() const
{
    // When the current row is selected it wins; otherwise the first selected row is used.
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
    // A row out of range, or a view without ID, gives 0.
    return m_model->data(m_model->index(row, 0), Qt::UserRole).toInt();
}

QVariant ChildListWindow::rowValue(int row, const QString &field) const
{
    // PostgreSQL names the columns in lower case.
    int f = -1;
    for (int i = 0; i < m_fields.size() && f < 0; ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            f = i;
    // An unknown field or a row out of range gives an invalid value.
    if (row < 0 || row >= m_model->rows().size() || f < 0)
        return {};
    return m_model->rows().at(row).value(f);
}

QString ChildListWindow::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column)).toString();
}

void ChildListWindow::removeRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->removeRecord(row);
}

bool ChildListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        // The menu is offered only while a row is selected; the event still goes on to the base
        // filter.
        if (m->button() == Qt::RightButton && selectedRow() >= 0)
            rowMenuRequested(m->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void ChildListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pixels are turned into twips and back again: 800 x 600 pixels become 12000 x 9000 twips,
    // then {100, 100, 11800, 8800}, which integer division makes {6, 6, 786, 586} pixels.
    const QRect tw = listRect(size() * TwipsPerPixel);
    LV->setGeometry(tw.x() / TwipsPerPixel, tw.y() / TwipsPerPixel, tw.width() / TwipsPerPixel, tw.height() / TwipsPerPixel);
}
