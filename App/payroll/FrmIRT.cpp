/*
 * Edits one income-tax bracket in a modal dialog. Prepare empties the four boxes and, for an
 * existing bracket (m_isNew false), fills them from PayrollSettings::readBracket by m_recordId.
 * CmdOK_Click runs ValidateEntry, builds a Bracket from the parsed boxes and saves it through
 * PayrollSettings::saveBracket; on success it hides the dialog, emits SaveComplete and accepts.
 * setIsNew and setRecordID must be called before ShowDialog, because Prepare reads both. A bracket
 * that cannot be read keeps the dialog from opening, and a failed save shows the SQL failure and
 * rejects.
 */
#include "FrmIRT.h"
#include "BasData.h"
#include "PayrollSettings.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds one of the four right-aligned number boxes, at least 150 pixels wide; the object name
// lets the box be looked up by name.
QLineEdit *numberBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(150);
    return box;
}

} // namespace

FrmIRT::FrmIRT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmIRT"));
    setWindowTitle(QStringLiteral(" IRT Editor"));
    setModal(true);

    SSTab = new QTabWidget(this);
    auto *page = new QWidget(SSTab);
    // The tab only frames the grid of boxes; its caption stays empty.
    SSTab->addTab(page, QString()); // the tab's caption is emptied when the dialog loads

    LblFrom = new QLabel(chooseText({.pelmora = "De valor($)..............:", .corlanth = "De Valor..............:"}), page);
    LblTo = new QLabel(chooseText({.pelmora = "Ate valor($).............:", .corlanth = "Ate Valor.............:"}), page);
    LblPercentage =
        new QLabel(chooseText({.pelmora = "Percentage para discontar:", .corlanth = "Percentagem Paragrafo Discontar:"}), page);
    LblValor = new QLabel(chooseText({.pelmora = "Additional valor($)......:", .corlanth = "Additional Valor......:"}), page);
    TxtFrom = numberBox("TxtFrom", page);
    TxtTo = numberBox("TxtTo", page);
    TxtPercentage = numberBox("TxtPercentage", page);
    TxtValor = numberBox("TxtValor", page);

    auto *grid = new QGridLayout(page);
    const QList<std::pair<QLabel *, QLineEdit *>> rows{
        {LblFrom, TxtFrom}, {LblTo, TxtTo}, {LblPercentage, TxtPercentage}, {LblValor, TxtValor}};
    for (int r = 0; r < rows.size(); ++r) {
        // Each label becomes the buddy of the box on its row, so label and box stay paired in the
        // grid.
        rows[r].first->setBuddy(rows[r].second);
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    // Only the box column stretches, so extra width goes to the boxes and the labels keep their
    // size.
    grid->setColumnStretch(1, 1);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &FrmIRT::CmdOK_Click);
}

bool FrmIRT::Prepare()
{
    // The boxes are emptied before anything else, so a new bracket never shows the values of a
    // bracket opened earlier.
    for (QLineEdit *box : {TxtFrom, TxtTo, TxtPercentage, TxtValor})
        box->clear();
    if (m_isNew)
        return true;
    QString error;
    const std::optional<PayrollSettings::Bracket> b = PayrollSettings::readBracket(m_recordId, &error);
    // An empty error means the read found no row, and the generic "no longer in the database" text
    // is shown; otherwise the read's own error text is shown.
    if (!b) {
        MsgBox(error.isEmpty() ? chooseText({.pelmora = "This salary rule is no longer in the database.",
                                             .corlanth = "Esta regra salário já não existe na base de dados."})
                               : error,
               MsgIcon::Exclamation);
        return false;
    }
    TxtFrom->setText(b->from.toPlain());
    TxtTo->setText(b->to.toPlain());
    TxtPercentage->setText(b->percentage.toString());
    TxtValor->setText(b->valor.toPlain());
    return true;
}

void FrmIRT::ShowDialog()
{
    if (!Prepare())
        return;
    TxtFrom->setFocus();
    exec();
}

bool FrmIRT::ValidateEntry() const
{
    // Brackets are bounds, a rate and a fixed amount of tax: none of them is ever negative.
    for (const QLineEdit *box : {TxtFrom, TxtTo, TxtPercentage, TxtValor}) {
        const std::optional<Decimal> v = PayrollSettings::readNumber(box->text());
        // A box that is not a number, or holds a negative one, fails the whole entry; the first
        // bad box ends the check.
        if (!v || *v < Decimal(0))
            return false;
    }
    // The bounds and the fixed amount are money: two decimals at most.
    for (const QLineEdit *box : {TxtFrom, TxtTo, TxtValor})
        if (!PayrollSettings::readAmount(box->text()))
            return false;
    return true;
}

void FrmIRT::CmdOK_Click()
{
    // Nothing is written unless every box passes, so the dereferences below always find a value.
    if (!ValidateEntry()) {
        MsgBox(chooseText({.pelmora = "Please check your entry.", .corlanth = "Por favor, verifique a sua entrada.."}),
               MsgIcon::Information);
        return;
    }
    PayrollSettings::Bracket b;
    // A new bracket is saved with id 0; an existing one keeps its record id.
    b.id = m_isNew ? 0 : m_recordId;
    b.from = *PayrollSettings::readAmount(TxtFrom->text());
    b.to = *PayrollSettings::readAmount(TxtTo->text());
    b.percentage = *PayrollSettings::readNumber(TxtPercentage->text());
    b.valor = *PayrollSettings::readAmount(TxtValor->text());
    QString error;
    if (!PayrollSettings::saveBracket(b, &error)) {
        BasData::ShowSqlFailure(error);
        // After a failed save the dialog closes without SaveComplete, so the caller sees no
        // change.
        reject();
        return;
    }
    // The dialog is hidden before the signal, so handlers of SaveComplete run with it already out
    // of sight; accept follows them.
    hide();
    emit SaveComplete(b.id, b.from, b.to, b.percentage, b.valor, m_isNew);
    accept();
}
