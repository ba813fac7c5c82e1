/*
 * Builds the attendance report options dialog, with four radio buttons for which days to print and
 * two for the arrangement; OK hands both choices to the report runner. A click on a day button
 * stores its index in m_opt, so the day selection comes from that field and not from the buttons'
 * checked state. The arrangement is read straight from OptGroupBy[1] when printing. resetChoices
 * puts both groups back to their first choice. It runs on construction and again on every
 * ShowDialog, so each opening starts from "Geral" by date.
 */
#include "FrmRptAttendance.h"
#include "AttendanceAnalysis.h"
#include "BasReportRun.h"
#include "TextChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

FrmRptAttendance::FrmRptAttendance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRptAttendance"));
    setWindowTitle(chooseText({.pelmora = "Attendace reports options", .corlanth = "Presença Relata Opções"}));
    setModal(true);

    Tab = new QTabWidget(this);
    Tab->setObjectName(QStringLiteral("Tab"));
    auto *page = new QWidget;
    Tab->addTab(page, QStringLiteral("Monstrar si :"));

    Frame1 = new QGroupBox(QStringLiteral("Monstrar"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *days = new QVBoxLayout(Frame1);
    // The caption order fixes the index each button stores in m_opt, and that index is what
    // AttendanceAnalysis::report receives: 0 for "Geral" through 3 for "Assinarao mal".
    const char *const captions[] = {"Geral", "Assinarao", "Nao assinarao", "Assinarao mal"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(captions[i]), Frame1);
        b->setObjectName(QStringLiteral("OPT_%1").arg(i));
        days->addWidget(b);
        OPT << b;
        // m_opt changes only on a click. setChecked raises no clicked signal, which is why
        // resetChoices sets m_opt itself.
        connect(b, &QRadioButton::clicked, this, [this, i] { OPT_Click(i); });
    }

    Frame2 = new QGroupBox(chooseText({.pelmora = "Group by", .corlanth = "Agrupar por"}), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *order = new QVBoxLayout(Frame2);
    // Only slots 1 and 2 are filled, so the loop below starts at 1.
    OptGroupBy[1] = new QRadioButton(chooseText({.pelmora = "Monstrar por date", .corlanth = "Monstrar por Data"}), Frame2);
    OptGroupBy[2] = new QRadioButton(chooseText({.pelmora = "Monstrar por nome", .corlanth = "Monstrar por Nome"}), Frame2);
    for (int i = 1; i <= 2; ++i) {
        OptGroupBy[i]->setObjectName(QStringLiteral("OptGroupBy_%1").arg(i));
        order->addWidget(OptGroupBy[i]);
    }
    order->addStretch(1);

    auto *frames = new QHBoxLayout(page);
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdOK->setMinimumWidth(90);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOK);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tab);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &FrmRptAttendance::CmdOK_Click);
    resetChoices();
}

void FrmRptAttendance::resetChoices()
{
    OPT[0]->setChecked(true);
    OptGroupBy[1]->setChecked(true);
    m_opt = 0;
}

void FrmRptAttendance::ShowDialog()
{
    resetChoices();
    exec();
}

void FrmRptAttendance::OPT_Click(int index)
{
    m_opt = index;
}

void FrmRptAttendance::CmdOK_Click()
{
    // A true first argument asks for the by-date template and false for the by-name one.
    BasReport::RunReport(AttendanceAnalysis::reportTemplate(OptGroupBy[1]->isChecked()), AttendanceAnalysis::report(m_opt));
}
