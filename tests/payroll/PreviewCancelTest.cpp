// Cancel pressed half way through the salary printing window's long work: the payslips' preview
// after the map (both editions), and Corlanth's XML and Excel exports. The work stops, no file is
// left (an older one stays whole), and the window goes on working.
#include "BasData.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "BulkInsert.h"
#include "Db.h"
#include "Edition.h"
#include "Engine.h"
#include "FrmRptSalary.h"
#include "ProgressCanceller.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Db;

namespace {

constexpr int Employees = 1200;

class PreviewCancel : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reports::setEngine(nullptr); // the real preview
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::CurrentLanguageID = 1;
        BasMain::WorkDate = QDate(2024, 3, 10);
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER "/");
        BasReport::SetLocalReportFolder(QStringLiteral(HR_REPORT_FOLDER "/"));
        BasReport::ReadReportsLocally = false;
        ASSERT_TRUE(exec("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1)").ok);
        ASSERT_TRUE(exec("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 185000)").ok);
        ASSERT_TRUE(exec("INSERT INTO Banco (ID, Name) VALUES (1, 'BFA')").ok);
        // A month of salaries of hundreds of thousands of kwanza, one payslip a page.
        Transaction t;
        QString error;
        {
            BulkInsert employees(QStringLiteral("Employee"), {QStringLiteral("ID"), QStringLiteral("Name"),
                                                              QStringLiteral("PontoID"), QStringLiteral("CategoryID")});
            BulkInsert salaries(QStringLiteral("Salary"),
                                {QStringLiteral("EmployeeID"), QStringLiteral("MonthID"), QStringLiteral("YearID"),
                                 QStringLiteral("PontoID"), QStringLiteral("CategoryID"), QStringLiteral("BancoID"),
                                 QStringLiteral("NoConta"), QStringLiteral("Base"), QStringLiteral("NetUSD")});
            for (int id = 1; id <= Employees; ++id)
                ASSERT_TRUE(employees.add({id, QStringLiteral("Funcionário %1").arg(id, 4, 10, QLatin1Char('0')), 1, 1}, &error))
                    << qPrintable(error);
            ASSERT_TRUE(employees.flush(&error)) << qPrintable(error);
            for (int id = 1; id <= Employees; ++id)
                ASSERT_TRUE(salaries.add({id, 3, 2024, 1, 1, 1, QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')),
                                          185000.0 + id * 250, 160000.0 + id * 217.5},
                                         &error))
                    << qPrintable(error);
            ASSERT_TRUE(salaries.flush(&error)) << qPrintable(error);
        }
        ASSERT_TRUE(t.commit());
    }
    void TearDown() override
    {
        BasReport::SetLocalReportFolder(QString());
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    // The window as the operator leaves it before printing: the head office and March ticked.
    static std::unique_ptr<FrmRptSalary> openWindow()
    {
        auto w = std::make_unique<FrmRptSalary>();
        EXPECT_TRUE(w->Prepare());
        for (int i = 0; i < w->LvPonto->topLevelItemCount(); ++i)
            w->LvPonto->topLevelItem(i)->setCheckState(0, Qt::Checked);
        w->CboMonth->setCurrentIndex(w->CboMonth->findData(3));
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
};
HR_INSTANTIATE_ENGINES(PreviewCancel);

TEST_P(PreviewCancel, PayslipsCancelledHalfWayLeaveTheProgramAndTheWindowWorking)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        std::unique_ptr<FrmRptSalary> w = openWindow();
        w->ChkRecive->setChecked(true);
        TestPrompter p;
        {
            // The map shows and is closed; the payslips are cancelled half way.
            PreviewWatcher previews;
            ProgressCanceller cancel(0.5, QStringLiteral("Payslip"));
            w->CmdPreview->click();
            ASSERT_TRUE(cancel.pressed()) << "the payslips' progress never showed";
            EXPECT_GT(cancel.doneAtCancel(), 1);
            EXPECT_LT(cancel.doneAtCancel(), Employees) << qPrintable(cancel.label());
            EXPECT_EQ(cancel.total(), Employees);
            EXPECT_EQ(previews.titles(), QStringList{QStringLiteral("Salary map")});
        }
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('\n')));
        EXPECT_EQ(QApplication::activeModalWidget(), w.get()) << "the window is the modal one again";
        ASSERT_TRUE(w->isVisible());

        // The same window prints again, whole: the map, then every payslip.
        QApplication::setActiveWindow(w.get());
        {
            PreviewWatcher previews;
            w->CmdPreview->click();
            ASSERT_EQ(previews.titles(), (QStringList{QStringLiteral("Salary map"), QStringLiteral("Payslip")}));
            EXPECT_EQ(previews.shown().at(1).pages, Employees);
        }
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('\n')));
    }
}

TEST_P(PreviewCancel, ExportsCancelledLeaveNoFileAndTheOlderOneWhole)
{
    setEdition(Edition::Corlanth);
    std::unique_ptr<FrmRptSalary> w = openWindow();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString xml = out.filePath(QStringLiteral("marco.xml")), xlsx = out.filePath(QStringLiteral("marco.xlsx"));
    for (const QString &path : {xml, xlsx}) {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older export");
    }
    const auto contents = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case {
        const char *what;
        QPushButton *button;
        QString file;
    } cases[] = {{"XML", w->CmdExport_To_XML, xml}, {"Excel", w->CmdToExcel, xlsx}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompter p;
        p.answerFile(c.file);
        {
            // The exports of a month write far quicker than the progress's pace of updates: Cancel
            // is pressed as soon as the progress shows, while the file is being written.
            ProgressCanceller cancel(0, QStringLiteral("Exportar"));
            c.button->click();
            ASSERT_TRUE(cancel.pressed()) << "the export's progress never showed";
            EXPECT_LT(cancel.doneAtCancel(), Employees);
        }
        EXPECT_EQ(contents(c.file), QByteArray("older export"));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("marco.xlsx"), QStringLiteral("marco.xml")}));
        EXPECT_TRUE(p.shown.isEmpty()) << "a cancelled export says nothing: " << qPrintable(p.texts().join(QLatin1Char('\n')));
        EXPECT_EQ(QApplication::activeModalWidget(), w.get());
    }

    // The window goes on: both exports run whole and replace the older files.
    TestPrompter p;
    p.answerFile(xml);
    w->CmdExport_To_XML->click();
    p.answerFile(xlsx);
    w->CmdToExcel->click();
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("Ja esta."), QStringLiteral("Exportação Concluída")}));
    EXPECT_TRUE(contents(xml).startsWith("<?xml")) << contents(xml).left(40).constData();
    EXPECT_TRUE(contents(xlsx).startsWith("PK"));
}

} // namespace
