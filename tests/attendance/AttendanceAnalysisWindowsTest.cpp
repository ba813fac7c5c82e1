// The viewer's analysis (GenerateRecords), the discount run, the attendance report dialog with
// its templates, and the normalisation window, on both engines.
#include "AttendanceAnalysis.h"
#include "AttendanceFixture.h"
#include "AttendanceRecordModel.h"
#include "BasData.h"
#include "FrmNormalize.h"
#include "FrmRptAttendance.h"
#include "Pickers.h"
#include "RecordingEngine.h"
#include "Report.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the month picker from the test.
class MonthPicker : public Pickers {
public:
    // Registers this object as the global picker for as long as it lives, and the destructor
    // unregisters it. The code under test therefore only sees answers from a picker that is still
    // on the test's stack, and later tests never reach a destroyed one.
    MonthPicker() { setPickers(this); }
    ~MonthPicker() override { setPickers(nullptr); }
    // The month and year handed back on the next question. `asked` counts the questions, so a test
    // can prove that a refusal came before the picker was consulted.
    int month = 0, year = 0;
    int asked = 0;
    // Only the month question is answered: the branch and category lists are empty, and the
    // date-range question below always refuses.
    QList<int> branches(bool) override { return {}; }
    QList<int> categories() override { return {}; }
    // Both out-parameters are written even on refusal. The pick counts only when both are nonzero.
    // For example, month 9 with year 0 writes 9 and 0 but returns false, which the caller takes as
    // a cancel.
    bool monthYear(int &m, int &y) override
    {
        ++asked;
        m = month;
        y = year;
        return m != 0 && y != 0;
    }
    bool dates(QDate &, QDate &) override { return false; }
};

// Runs f once the next modal window of type T is up; closes whatever else comes.
template <typename T> void whenModal(std::function<void(T *)> f)
{
    // The check is queued with a zero timeout, so it runs only once the event loop spins inside
    // the dialog's blocking call. The lambda holds `f` by value because it runs after `whenModal`
    // has returned. If the wrong window, or no window, is modal, the failure is recorded and any
    // other modal window is closed so the blocking call can still return.
    QTimer::singleShot(0, [f] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "the dialog was not shown";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        f(w);
        // Closing the dialog after `f` ends its modal loop even when `f` left it open, for example
        // when OK keeps the attendance report dialog up.
        w->close();
    });
}

// Thursday 1 September 2011, the day most of the scenarios below sign on.
const QDate Thu(2011, 9, 1);

} // namespace

// ---------------------------------------------------------------------------------------------
// Values without a database

TEST(GenerateDiscountValueTest, MinutesBecomeHoursRoundedHalfToEven)
{
    // Each pair is minutes and the expected hours, at two decimals. For example, -843/60 = -14.05,
    // 1/60 ≈ 0.0167 gives 0.02, 29/60 ≈ 0.483 gives 0.48, and -5/60 ≈ -0.083 gives -0.08.
    const std::pair<qint64, double> cases[] = {{-843, -14.05}, {0, 0},    {-120, -2}, {60, 1},    {1, 0.02},
                                               {-1, -0.02},    {2, 0.03}, {29, 0.48}, {-5, -0.08}};
    for (const auto &[minutes, hours] : cases)
        EXPECT_DOUBLE_EQ(AttendanceAnalysis::hoursOf(minutes), hours) << minutes;
}

TEST(NormalizeThresholdTest, BlankZeroAndOddTextsMeanTen)
{
    // Blank, zero, negative, non-numeric, exponent, inner-space and trailing-letter texts all fall
    // back to 10, as does 40000, while 32767 is kept. Decimals round: 2.5 gives 2 and 3.5 gives 4.
    // Then 0.4 rounds to 0, which itself means 10.
    const std::pair<const char *, int> cases[] = {
        {"", 10},   {"  ", 10}, {"0", 10},   {"abc", 10}, {"-3", 10}, {"40000", 10}, {"32767", 32767}, {"3", 3},     {" 7 ", 7},
        {"2.5", 2}, {"3.5", 4}, {"0.4", 10}, {"+5", 5},   {"5.", 5},  {"1e3", 10},   {"1 500", 10},    {"12abc", 10}};
    for (const auto &[text, minutes] : cases)
        EXPECT_EQ(AttendanceAnalysis::threshold(QString::fromLatin1(text)), minutes) << text;
}

// ---------------------------------------------------------------------------------------------
// The analysis and the discounts

class GenerateDiscountTest : public AttendanceFixture {
protected:
    // One day (Thursday 1 Sep 2011): 12 does 6 of 8 h (-2), 112 all 8 (0), 13 without a group
    // one hour (+1).
    void SetUp() override
    {
        // The base fixture may skip (engine unavailable) or fail. Returning first keeps the
        // inserts below off a database that is not there.
        AttendanceFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Employee 12 signs 08–12 and 14–16, which is 6 of 8 hours (-2). Employee 112 signs 08–12
        // and 14–18 (0). Employee 13 signs 09–10 only.
        for (const auto &[employee, times] : QList<std::pair<int, QStringList>>{{12, {"08:00", "12:00", "14:00", "16:00"}},
                                                                                {112, {"08:00", "12:00", "14:00", "18:00"}},
                                                                                {13, {"09:00", "10:00"}}})
            for (const QString &t : times)
                addRecord(employee, QDateTime(Thu, QTime::fromString(t, QStringLiteral("HH:mm"))), 5);
        // Rows that the run leaves alone: another month, an employee not selected.
        exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 8, 2011, -3.5), (120, 9, 2011, -1)");
    }

    // Sets the range, clicks the check button and only then selects. The selection is made on the
    // list as it stands after the click.
    FrmAttendanceViewer &viewerFor(const QList<int> &employees, const QDate &first = Thu, const QDate &last = Thu)
    {
        FrmAttendanceViewer &v = openViewer();
        v.Dt1->setDate(first);
        v.Dt2->setDate(last);
        v.CmdCheckPonto->click();
        selectEmployees(v, employees);
        return v;
    }

    // Reads one month of Absence into employee → Valor. A failed query is reported as a test
    // failure and leaves the map empty, so the comparisons that follow fail too.
    QMap<int, double> absence(int month = 9, int year = 2011)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(
            Db::SqlText(QStringLiteral("SELECT EmployeeID, Valor FROM Absence WHERE MonthID = ? AND YearID = ?"), {month, year}),
            rs));
        QMap<int, double> out;
        for (const QVariantList &r : rs.rows())
            out.insert(r[0].toInt(), r[1].toDouble());
        return out;
    }
};
// Every `TEST_P` of this fixture runs once per database engine. `engine()` tells the body which
// one is in use.
HR_INSTANTIATE_ENGINES(GenerateDiscountTest);

TEST_P(GenerateDiscountTest, SumsReplaceTheMonthsRowsOfTheSelectedEmployees)
{
    // The prompter records each message's text and icon and replies with the answers queued
    // beforehand. `answer(Yes)` therefore has to come before the call that asks.
    TestPrompter p;
    MonthPicker picker;
    picker.month = 9;
    picker.year = 2011;
    FrmAttendanceViewer &v = viewerFor({12, 112, 13});
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    ASSERT_EQ(p.texts(),
              (QStringList{QStringLiteral("Are you sure that you want to generate discounts for this interval of time?"),
                           QStringLiteral("Operation succeed!")}));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(p.shown[1].icon, MsgIcon::Information);
    // The September rows of 12, 13 and 112 are written (-2, +1, 0). Employee 120's -1 stays
    // because 120 was not selected.
    EXPECT_EQ(absence(), (QMap<int, double>{{12, -2}, {13, 1}, {112, 0}, {120, -1}}));
    // The August row is untouched: only the picked month is replaced.
    EXPECT_EQ(absence(8), (QMap<int, double>{{12, -3.5}}));
    EXPECT_FALSE(v.PB->isVisible());

    // A second run of the month replaces the rows: 12's afternoon is gone now.
    exec("DELETE FROM Attendance WHERE EmployeeID = 12 AND Time >= ?", {QDateTime(Thu, QTime(13, 0))});
    // Clearing the prompter makes `texts().last()` refer to this run only.
    p.clear();
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Operation succeed!"));
    // With only 08–12 left, 12 has 4 of 8 hours, so -4 replaces the earlier -2 rather than being
    // added to it.
    EXPECT_EQ(absence(), (QMap<int, double>{{12, -4}, {13, 1}, {112, 0}, {120, -1}}));

    // The worked week's -843 minutes are -14.05 h.
    exec("DELETE FROM Attendance");
    // Wednesday 7 September is a holiday, so it is not counted as a missing day.
    exec("INSERT INTO Holiday (Date, Note) VALUES ('2011-09-07', 'Dia X')");
    // Monday 5 September. The offsets below put signs on Monday, Tuesday (five signs) and Thursday
    // (a single sign).
    const QDate mon(2011, 9, 5);
    for (const auto &[day, times] : QList<std::pair<int, QStringList>>{
             {0, {"07:58", "12:03", "14:10", "18:00"}}, {1, {"08:00", "08:02", "12:00", "14:00", "18:00"}}, {3, {"08:00"}}})
        for (const QString &t : times)
            addRecord(12, QDateTime(mon.addDays(day), QTime::fromString(t, QStringLiteral("HH:mm"))));
    // The range becomes Monday to Thursday and only 12 is selected. Employee 12's September row is
    // replaced again, this time with the week's total.
    v.Dt1->setDate(mon);
    v.Dt2->setDate(mon.addDays(3));
    selectEmployees(v, {12});
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    EXPECT_DOUBLE_EQ(absence().value(12), -14.05);
}

TEST_P(GenerateDiscountTest, RefusalsSendNothing)
{
    TestPrompter p;
    MonthPicker picker;
    FrmAttendanceViewer &v = viewerFor({12, 112, 13});
    const QMap<int, double> before = absence();

    // Answering No ends the run before the picker, so `asked` stays 0.
    p.answer(MsgAnswer::No);
    v.GenerateDiscount();
    EXPECT_EQ(picker.asked, 0);

    // The picker cancelled (no month, no year, or only one of them).
    for (const auto &[m, y] : QList<std::pair<int, int>>{{0, 0}, {9, 0}, {0, 2011}}) {
        // Each cancelled pick leaves the confirmation as the only message. After three picks,
        // `asked` is 3.
        picker.month = m;
        picker.year = y;
        p.clear();
        p.answer(MsgAnswer::Yes);
        v.GenerateDiscount();
        EXPECT_EQ(p.texts().size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
    }
    EXPECT_EQ(picker.asked, 3);

    // Dt1 after Dt2: said right after the question, before anything else.
    picker.month = 9;
    picker.year = 2011;
    // Dt1 on 2 September lies after Dt2 on 1 September. The interval warning comes before the
    // picker, so `asked` does not grow.
    v.Dt1->setDate(Thu.addDays(1));
    p.clear();
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Please verify the date interval"));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(picker.asked, 3);

    // Nobody selected.
    v.Dt1->setDate(Thu);
    // With no one selected, the run stops at the selection warning after the question.
    v.LV->clearSelection();
    p.clear();
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    EXPECT_EQ(p.texts().last(), QStringLiteral("You have to select one employee at least."));

    // Without right 22 nothing is asked at all.
    selectEmployees(v, {12});
    // Without right 22, the call returns with no question, no picker and no change to Absence.
    logIn({20, 21, 23});
    p.clear();
    v.GenerateDiscount();
    EXPECT_TRUE(p.texts().isEmpty());
    EXPECT_EQ(picker.asked, 3);
    EXPECT_EQ(absence(), before);

    // The Corlanth edition gives the same sequence in Portuguese: the question, then the interval
    // warning.
    setEdition(Edition::Corlanth);
    logIn(allRights());
    v.Dt1->setDate(Thu.addDays(1));
    p.clear();
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("Tem certeza que você deseja gerar descontos para este intervalo de tempo?"),
                                      QStringLiteral("Por favor, verifique o intervalo de data")}));
}

TEST_P(GenerateDiscountTest, AFailureInTheLastStatementLeavesAbsenceAsItWas)
{
    // These earlier September rows must survive: the failure below has to undo the delete of the
    // old rows as well as the insert.
    exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 9, 2011, -7.25), (13, 9, 2011, -0.5)");
    const QMap<int, double> before = absence();
    // The copy from TmpAbsence into Absence is refused for employee 13.
    if (engine() == Db::Engine::PostgreSQL) {
        exec("CREATE FUNCTION fail_absence() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.EmployeeID = 13 THEN "
             "RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$");
        exec("CREATE TRIGGER fail_absence BEFORE INSERT ON Absence FOR EACH ROW EXECUTE FUNCTION fail_absence()");
    } else {
        exec("CREATE TRIGGER fail_absence BEFORE INSERT ON Absence WHEN NEW.EmployeeID = 13 BEGIN "
             "SELECT RAISE(ABORT, 'injected failure'); END");
    }
    TestPrompter p;
    MonthPicker picker;
    picker.month = 9;
    picker.year = 2011;
    FrmAttendanceViewer &v = viewerFor({12, 112, 13});
    p.answer(MsgAnswer::Yes);
    v.GenerateDiscount();
    // At least three messages appear: the question, the engine's error carrying the injected text,
    // and the final critical notice.
    ASSERT_GE(p.shown.size(), 3);
    EXPECT_TRUE(p.texts().join(QLatin1Char('|')).contains(QStringLiteral("injected failure")));
    EXPECT_EQ(p.shown.last().text,
              QStringLiteral("Your reques encountred a critical error.\nThe transaction has been canceled."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
    // Absence equals the snapshot, -7.25 and -0.5 included, so the whole transaction was rolled
    // back.
    EXPECT_EQ(absence(), before);
}

TEST_P(GenerateDiscountTest, GenerateRecordsAnalysesTheSelection)
{
    TestPrompter p;
    // The range runs Thursday to Saturday for employees 12 and 13.
    FrmAttendanceViewer &v = viewerFor({12, 13}, Thu, Thu.addDays(2));
    bool ok = false;
    v.GenerateRecords(ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(p.texts().isEmpty());
    // There is one row per employee per day, days without signs included: 2 employees × 3 days =
    // 6.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VwTmp")), 2 * 3);
    // Employee 12's Thursday row carries its name, the clock's place and the first sign, 08:00.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VwTmp WHERE Name = 'ANA' AND Ponto = 'Central' AND In1 = '08:00'")), 1);

    v.LV->clearSelection();
    // Both editions are checked. `ok` is set true beforehand, so the test sees the call reset it
    // to false.
    for (const auto &[edition, text] : {std::pair{Edition::Pelmora, "You have to select one employee at least."},
                                        std::pair{Edition::Corlanth, "Você tem que selecionar um funcionário, pelo menos,."}}) {
        setEdition(edition);
        p.clear();
        ok = true;
        v.GenerateRecords(ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(p.texts(), QStringList{QString::fromUtf8(text)});
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        // No override cursor is left behind after the early return.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // The earlier result stays for whoever reads it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VwTmp")), 2 * 3);

    // A failed analysis says so and gives false.
    setEdition(Edition::Pelmora);
    selectEmployees(v, {12});
    // Dropping a view the analysis reads makes it fail. The generic error is shown and `ok` is
    // false.
    exec("DROP VIEW VwFerias");
    p.clear();
    v.GenerateRecords(ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.sawText(QStringLiteral("General system error.")));
}

// ---------------------------------------------------------------------------------------------
// The attendance reports

class RptAttendanceTest : public AttendanceFixture {};
HR_INSTANTIATE_ENGINES(RptAttendanceTest);

TEST_P(RptAttendanceTest, TheFourSelectionsPickTheirDays)
{
    // Thursday 1 to Sunday 4 Sep for 12 and 112 (group 1, two periods), 13 without a group.
    struct Day {
        const char *label;
        int employee;
        QDate day;
        QStringList signs;
        // The report options (by index into `OPT`) under which the day must appear.
        QList<int> shownUnder; // OPT indexes
    };
    // Friday 2 September is a holiday, the note behind the "a note and no signs" case.
    exec("INSERT INTO Holiday (Date, Note) VALUES ('2011-09-02', 'Dia X')");
    const QList<Day> days{
        {"four signs of two periods", 12, Thu, {"08:00", "12:00", "14:00", "18:00"}, {0, 1}},
        {"one sign of two", 12, QDate(2011, 9, 3), {"08:00"}, {0, 3}},
        {"two of four signs", 112, Thu, {"08:00", "12:00"}, {0}},
        {"three of four signs", 112, QDate(2011, 9, 3), {"08:00", "12:00", "14:00"}, {0}},
        {"no sign", 112, QDate(2011, 9, 4), {}, {0, 2}},
        {"no periods, signs or note", 13, Thu, {}, {0, 2}},
        {"a note and no signs", 12, QDate(2011, 9, 2), {}, {0}},
        {"a day off without signs", 12, QDate(2011, 9, 4), {}, {0, 2}},
    };
    for (const Day &d : days)
        for (const QString &t : d.signs)
            addRecord(d.employee, QDateTime(d.day, QTime::fromString(t, QStringLiteral("HH:mm"))));
    // Sunday has no periods: its lone sign is printed with every day but not as incomplete.
    addRecord(13, QDateTime(QDate(2011, 9, 4), QTime(18, 0)));

    // The analysis runs through `ExecuteProcedure` for Thursday to Sunday, so each option below
    // filters the same `VwTmp` rows.
    ASSERT_TRUE(BasData::ExecuteProcedure(
        [](QString *e) {
            return AttendanceAnalysis::analyse({12, 112, 13}, Thu, QDate(2011, 9, 4), e);
        },
        true));
    // Each option's `reportCondition` is appended to the same `SELECT`. The set of (employee, day)
    // pairs it returns is compared with `shownUnder`.
    for (int opt = 0; opt < 4; ++opt) {
        Db::Recordset rs;
        ASSERT_TRUE(Db::query(
            Db::SqlText(QStringLiteral("SELECT EmployeeID, Date FROM VwTmp ")) + AttendanceAnalysis::reportCondition(opt), rs));
        QSet<std::pair<int, QDate>> shown;
        for (const QVariantList &r : rs.rows())
            shown.insert({r[0].toInt(), Db::toDate(r[1])});
        for (const Day &d : days)
            EXPECT_EQ(shown.contains({d.employee, d.day}), d.shownUnder.contains(opt)) << d.label << ", OPT " << opt;
        if (opt == 0) {
            // Option 0 keeps every row: 3 employees × 4 days = 12.
            EXPECT_EQ(rs.rowCount(), 3 * 4);
        }
        // Employee 13's lone Sunday sign appears only under option 0.
        EXPECT_EQ(shown.contains({13, QDate(2011, 9, 4)}), opt == 0);
    }
}

TEST_P(RptAttendanceTest, PrintDataPrintsTheChosenDaysAndReopensWithTheDefaults)
{
    // Previews are captured here, with their template and rows, instead of being shown.
    RecordingEngine engine;
    // The templates are loaded from the test's report folder.
    BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    for (const QString &t : {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("14:00"), QStringLiteral("18:00")})
        addRecord(12, QDateTime(Thu, QTime::fromString(t, QStringLiteral("HH:mm"))));
    // Employee 112 has a single sign on Thursday, so only 12's Thursday is complete.
    addRecord(112, QDateTime(Thu, QTime(8, 5)));
    TestPrompter p;
    FrmAttendanceViewer &v = openViewer();
    v.Dt1->setDate(Thu);
    v.Dt2->setDate(Thu.addDays(1));
    v.CmdCheckPonto->click();
    selectEmployees(v, {12, 112});

    // OK without touching anything: every day, by date; then the complete days by name.
    whenModal<FrmRptAttendance>([](FrmRptAttendance *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Attendace reports options"));
        // OK with the defaults previews every day by date: 2 employees × 2 days = 4 rows. Then
        // option 1 grouped by name previews only the complete day, which is 1 row.
        d->CmdOK->click();
        d->OPT[1]->click();
        d->OptGroupBy[2]->click();
        d->CmdOK->click();
        EXPECT_TRUE(d->isVisible()); // it stays open
    });
    v.PrintData();
    ASSERT_EQ(engine.previews().size(), 2);
    EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QStringLiteral("/Attendance by Date.fr4")));
    EXPECT_EQ(engine.previews()[0].rows.rows.size(), 4);
    EXPECT_TRUE(engine.previews()[0].hasLogo);
    EXPECT_TRUE(engine.previews()[1].templatePath.endsWith(QStringLiteral("/Attendance by Name.fr4")));
    EXPECT_EQ(engine.previews()[1].rows.rows.size(), 1);

    // Reopened: "Geral" and by date again.
    whenModal<FrmRptAttendance>([](FrmRptAttendance *d) {
        // Reopened, the dialog is back on the first option, grouped by date, with day selection 0.
        EXPECT_TRUE(d->OPT[0]->isChecked());
        EXPECT_TRUE(d->OptGroupBy[1]->isChecked());
        EXPECT_EQ(d->daySelection(), 0);
        d->CmdOK->click();
    });
    v.PrintData();
    ASSERT_EQ(engine.previews().size(), 3);
    EXPECT_TRUE(engine.previews()[2].templatePath.endsWith(QStringLiteral("/Attendance by Date.fr4")));
    EXPECT_EQ(engine.previews()[2].rows.rows.size(), 4);

    // Without a selection the analysis says so, then the printout cannot go on.
    v.LV->clearSelection();
    p.clear();
    v.PrintData();
    // Two messages come in order: the analysis's selection warning, then the printout's refusal.
    // No preview is added.
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("You have to select one employee at least."),
                                      QStringLiteral("Con not proceed with your request.")}));
    EXPECT_EQ(engine.previews().size(), 3);

    // Both templates print the names and the times.
    QTemporaryDir dir;
    // Each captured dataset is rendered through both templates to PDF, and its text is pulled out
    // with `pdftotext`, so the check covers what a template prints, not only the rows it is given.
    for (const Reports::DataSet &rows : {engine.previews()[0].rows, engine.previews()[1].rows}) {
        for (const char *name : {"Attendance by Date.fr4", "Attendance by Name.fr4"}) {
            Reports::Report r;
            QString error;
            ASSERT_TRUE(r.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/") + QString::fromLatin1(name), &error))
                << qPrintable(error);
            ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), rows));
            const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
            ASSERT_TRUE(r.exportPdf(pdf, &error)) << qPrintable(error);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            // The extraction gets up to 60 seconds before the test fails.
            ASSERT_TRUE(text.waitForFinished(60000));
            const QString out = QString::fromUtf8(text.readAllStandardOutput());
            EXPECT_TRUE(out.contains(QStringLiteral("ANA"))) << name;
            EXPECT_TRUE(out.contains(QStringLiteral("Central"))) << name;
            for (const char *time : {"08:00", "12:00", "14:00", "18:00"})
                EXPECT_TRUE(out.contains(QString::fromLatin1(time))) << name << " " << time;
            // Only the four-row set holds employee 112. The complete-days set has employee 12
            // alone.
            if (rows.rows.size() == 4) {
                EXPECT_TRUE(out.contains(QStringLiteral("Mariana Costa"))) << name;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The normalisation

class NormalizeTest : public AttendanceFixture {
protected:
    // Keeps each new record's id in insertion order, so a test can match a list item to the record
    // it came from.
    void day(int employee, const QDate &d, const QStringList &times)
    {
        for (const QString &t : times)
            m_ids << addRecord(employee, QDateTime(d, QTime::fromString(t, QStringLiteral("HH:mm:ss"))));
    }
    // The viewer with 1-4 Sep and these employees, and its normaliser for the period.
    FrmNormalize &normalizer(const QList<int> &employees, const QDate &first = Thu, const QDate &last = QDate(2011, 9, 4))
    {
        // The viewer loads 30 August to 6 September, wider than the period. `setPeriod` then
        // narrows the search to 1–4 September, which keeps the 31 August and 5 September pairs
        // out.
        FrmAttendanceViewer &v = openViewer();
        v.Dt1->setDate(QDate(2011, 8, 30));
        v.Dt2->setDate(QDate(2011, 9, 6));
        v.CmdCheckPonto->click();
        selectEmployees(v, employees);
        FrmNormalize *n = v.normalizer();
        n->setPeriod(first, last);
        return *n;
    }
    // Joins the first eight columns of each row with spaces, giving one comparable string per row.
    static QStringList rows(const FrmNormalize &n)
    {
        QStringList out;
        for (int i = 0; i < n.LV->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = n.LV->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << it->text(c);
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    QList<int> m_ids;
};
HR_INSTANTIATE_ENGINES(NormalizeTest);

TEST_P(NormalizeTest, FindsSignsWithinTheThreshold)
{
    day(12, Thu, {"08:00:00", "08:03:00", "12:00:00", "14:00:00"});                // 3 minutes
    day(12, QDate(2011, 9, 2), {"08:00:00", "12:00:00", "12:04:00", "18:00:00"});  // 4 minutes
    day(112, QDate(2011, 9, 3), {"08:00:00", "12:00:00", "14:00:10", "14:00:50"}); // 0 minutes
    day(112, QDate(2011, 8, 31), {"08:00:00", "08:00:00"});                        // outside the period
    day(112, QDate(2011, 9, 5), {"08:00:00", "08:01:00"});                         // outside the period
    TestPrompter p;
    FrmNormalize &n = normalizer({12, 112});

    // A threshold of 3 catches 12's 3-minute pair and 112's pair 40 seconds apart, which both show
    // as 14:00. Employee 12's 4-minute pair is left out.
    n.TXT->setText(QStringLiteral("3"));
    n.CmdOK_Click();
    EXPECT_EQ(rows(n), (QStringList{QStringLiteral("12 ANA Central 01/09/2011 08:00 08:03 12:00 14:00"),
                                    QStringLiteral("112 Mariana Costa Central 03/09/2011 08:00 12:00 14:00 14:00")}));
    EXPECT_TRUE(p.texts().isEmpty());

    // Blank means 10: the 4-minute pair comes too.
    n.TXT->clear();
    n.CmdOK_Click();
    EXPECT_EQ(rows(n).size(), 3);

    // A threshold of 1 keeps only 112's pair that falls in the same minute.
    n.TXT->setText(QStringLiteral("1"));
    n.CmdOK_Click();
    EXPECT_EQ(rows(n).size(), 1);

    // Nothing found: the message, no icon.
    exec("DELETE FROM Attendance WHERE EmployeeID = 112");
    n.TXT->setText(QStringLiteral("2"));
    n.CmdOK_Click();
    EXPECT_EQ(rows(n), QStringList());
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("No dupplicate signs found.")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::None);

    // The same empty search, in the Corlanth edition's language.
    setEdition(Edition::Corlanth);
    p.clear();
    n.CmdOK_Click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Sem sinais duplicados encontrados.")});
}

TEST_P(NormalizeTest, DeletingARecordMarksItsSign)
{
    // Sign2 and Sign4 show the same minute; a second day starts at midnight.
    day(12, Thu, {"08:00:00", "12:00:10", "12:00:20", "12:00:30"});
    day(12, QDate(2011, 9, 3), {"00:00:00", "00:02:00"});
    TestPrompter p;
    FrmNormalize &n = normalizer({12});
    // A threshold of 5 lists Thursday (10-second gaps) and Saturday (2 minutes).
    n.TXT->setText(QStringLiteral("5"));
    n.CmdOK_Click();
    ASSERT_EQ(n.LV->topLevelItemCount(), 2);

    QTreeWidgetItem *thu = n.LV->topLevelItem(0);
    // Selecting a row fills `Lst` with that day's records. Each item keeps its record id under
    // `IdRole`.
    n.LV_Click(thu);
    ASSERT_EQ(n.Lst->count(), 4);
    EXPECT_EQ(n.Lst->item(3)->text(), QStringLiteral("01/09/2011 12:00:30"));
    EXPECT_EQ(n.Lst->item(3)->data(FrmNormalize::IdRole).toInt(), m_ids[3]);

    // No keeps the record.
    p.answer(MsgAnswer::No);
    n.Lst_DblClick(n.Lst->item(3));
    EXPECT_EQ(n.Lst->count(), 4);
    // Answering No deletes nothing: 4 Thursday records plus 2 Saturday records remain.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = 12")), 6);

    p.answer(MsgAnswer::Yes);
    n.Lst_DblClick(n.Lst->item(3));
    EXPECT_EQ(p.texts().last(), QStringLiteral("Delete this record?"));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Question);
    EXPECT_EQ(n.Lst->count(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE ID = ?"), {m_ids[3]}), 0);
    for (int c = FrmNormalize::FirstSignColumn; c < FrmNormalize::FirstSignColumn + 4; ++c) {
        const bool marked = c == FrmNormalize::FirstSignColumn + 1; // Sign2, not Sign4
        EXPECT_EQ(thu->font(c).bold(), marked) << c;
        EXPECT_EQ(thu->foreground(c).color() == QColor(255, 0, 0), marked) << c;
    }
    // The deleted record's row stays listed, with its sign text unchanged.
    EXPECT_EQ(thu->text(7), QStringLiteral("12:00")); // the row itself stays

    // A record at midnight marks its column too.
    QTreeWidgetItem *sat = n.LV->topLevelItem(1);
    // The midnight record is the first of Saturday's two. Deleting it marks the first sign column
    // even though its time is 00:00.
    n.LV_Click(sat);
    ASSERT_EQ(n.Lst->count(), 2);
    p.answer(MsgAnswer::Yes);
    n.Lst_DblClick(n.Lst->item(0));
    EXPECT_TRUE(sat->font(FrmNormalize::FirstSignColumn).bold());
    EXPECT_EQ(sat->foreground(FrmNormalize::FirstSignColumn).color(), QColor(255, 0, 0));

    // Without right 21 nothing is deleted.
    logIn({20, 22});
    p.clear();
    n.Lst_DblClick(n.Lst->item(0));
    EXPECT_TRUE(p.texts().isEmpty());
    EXPECT_EQ(n.Lst->count(), 1);
}

TEST_P(NormalizeTest, NormalizeRecordOpensForTheIntervalAndShowsTheRecordsAfter)
{
    day(12, Thu, {"08:00:00", "08:01:00"});
    TestPrompter p;
    FrmAttendanceViewer &v = openViewer();
    v.Dt1->setDate(Thu);
    v.Dt2->setDate(Thu);
    v.CmdCheckPonto->click();
    selectEmployees(v, {12});

    // An empty record list: nothing opens.
    v.NormalizeRecord();
    EXPECT_TRUE(p.texts().isEmpty());

    // Loads employee 12's two Thursday records into the viewer.
    v.ShowRecords();
    ASSERT_EQ(v.recordModel()->rowCount(), 2);
    // Inside the window, the blank threshold (10) finds the 1-minute pair, and the second record
    // is deleted. `p` is captured by reference so the Yes answer reaches the shared prompter.
    whenModal<FrmNormalize>([&](FrmNormalize *n) {
        EXPECT_EQ(n->windowTitle(), QStringLiteral("Attendance normalizer"));
        n->CmdOK_Click();
        ASSERT_EQ(n->LV->topLevelItemCount(), 1);
        n->LV_Click(n->LV->topLevelItem(0));
        p.answer(MsgAnswer::Yes);
        n->Lst_DblClick(n->Lst->item(1));
    });
    v.NormalizeRecord();
    // After the window closes, the viewer lists the records again, now one.
    EXPECT_EQ(v.recordModel()->rowCount(), 1); // shown anew after the window closed

    // Without right 21 it does not open.
    logIn({20, 22});
    // Without right 21 the window never opens, so no modal widget is active afterwards.
    v.NormalizeRecord();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
