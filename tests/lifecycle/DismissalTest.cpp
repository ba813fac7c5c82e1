/*
 * Tests DespedirDialog, the dismissal dialog: saving new and edited dismissals, loading an
 * existing one, and refusals and write failures. The fixture's save() loads the employee, fills
 * the date, law and note, may choose who is responsible, presses Save and counts SaveComplete. A
 * good save is checked in its Despedidos row, in the employee's Despedido and Active flags, in one
 * history entry whose parts are joined with CR LF, and in one printed note holding only the saved
 * row, seen through RecordingEngine. A failure must leave the table, the flags and the history as
 * they were, and show only the dialog's own message.
 */
#include "DespedirDialog.h"
#include "LifecycleFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// The history text separates its parts with CR LF, and the check compares it exactly.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

class FrmDespedirTest : public LifecycleFixture {
protected:
    // Fills the dialog as the operator would and saves; the number of SaveComplete events.
    int save(DespedirDialog &d, int employee, const QString &name, const QString &law, const QString &note, int byId,
             const QString &byName, const QDate &date = QDate(2024, 6, 18))
    {
        // load() must succeed before anything is filled; it takes the name shown for the employee.
        EXPECT_TRUE(d.load(employee, name));
        d.DtDate->setDate(date);
        d.TxtLaw->setText(law);
        d.TxtNote->setPlainText(note);
        // A byId of 0 leaves nobody responsible, which the dialog refuses before it writes.
        if (byId)
            d.ObjResponsable_SelectComplete(byId, byName);
        QSignalSpy saved(&d, &FrmDespedir::SaveComplete);
        d.CmdSave_Click();
        // This returns a count rather than a flag, so a second emission would show up as 2.
        return int(saved.count());
    }
};

TEST_P(FrmDespedirTest, SavesNewAndEditedDismissalsWithFlagsHistoryAndNote)
{
    struct Case {
        const char *what;
        bool isNew;
        int recordId;
        int employee;
        const char *name;
        const char *law;
        const char *note;
    };
    // The second case stores an empty law and note as empty strings; the third edits row 2, so the
    // row count must not grow.
    const Case cases[] = {
        {"new", true, 0, 12, "Ana Silva", "Cap. IV art. 225", "Abandono do posto\nsem aviso"},
        {"new, nothing typed", true, 0, 112, "Bruno Costa", "", ""},
        {"edit", false, 2, 312, "Daniel Sousa", "Cap. V art. 300", "Nota corrigida"},
    };
    logIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompter prompter;
        RecordingEngine engine;
        DespedirDialog d(nullptr);
        d.setIsNew(c.isNew);
        // A new row's id is read back afterwards with MAX(ID), which relies on nothing else
        // inserting in the meantime.
        d.setRecordID(c.recordId);
        const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM Despedidos")).toInt();
        EXPECT_EQ(save(d, c.employee, QString::fromUtf8(c.name), QString::fromUtf8(c.law), QString::fromUtf8(c.note), 7,
                       QStringLiteral("Helena Dias")),
                  1);
        // A good save shows no message at all.
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Despedidos")).toInt(), before + (c.isNew ? 1 : 0));

        // New rows are found by MAX(ID); edits are checked on the record id they were given.
        const int id = c.isNew ? scalar(QStringLiteral("SELECT MAX(ID) FROM Despedidos")).toInt() : c.recordId;
        const auto row =
            rows(QStringLiteral("SELECT EmployeeID, Date, ByAdminID, Law, Note, UserID FROM Despedidos WHERE ID = ?"), {id});
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row[0][0].toInt(), c.employee);
        EXPECT_EQ(Db::toDate(row[0][1]), QDate(2024, 6, 18));
        EXPECT_EQ(row[0][2].toInt(), 7);
        EXPECT_EQ(row[0][3].toString(), QString::fromUtf8(c.law));
        EXPECT_EQ(row[0][4].toString(), QString::fromUtf8(c.note));
        // UserID records the logged-in operator, not the responsible person, 7.
        EXPECT_EQ(row[0][5].toInt(), Operator);
        const auto flags = rows(QStringLiteral("SELECT Despedido, Active FROM Employee WHERE ID = ?"), {c.employee});
        // Both kinds of save leave the employee marked dismissed (1) and inactive (0).
        EXPECT_EQ(flags[0][0].toInt(), 1);
        EXPECT_EQ(flags[0][1].toInt(), 0);
        const auto h = history(c.employee);
        ASSERT_EQ(h.size(), 1);
        // Exactly one history entry, of type 19: the heading, the law, the note and the
        // responsible person's name, each on its own line.
        EXPECT_EQ(h[0][0].toInt(), 19);
        EXPECT_EQ(h[0][1].toString(), QStringLiteral("Despedir o funcionario:") + CrLf + QString::fromUtf8(c.law) + CrLf +
                                          QString::fromUtf8(c.note) + CrLf + QStringLiteral("Helena Dias"));
        // The note prints the saved row alone.
        ASSERT_EQ(engine.previews().size(), 1);
        EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QStringLiteral("Nota de despedimento.fr3")));
        const Reports::DataSet &printed = engine.previews()[0].rows;
        ASSERT_EQ(printed.rows.size(), 1);
        // The printed data set holds one row, and its ID column is the id of the row just saved.
        EXPECT_EQ(printed.rows[0][printed.indexOf(QStringLiteral("ID"))].toInt(), id);
    }
}

TEST_P(FrmDespedirTest, EditLoadsTheRowAndAVanishedRowOpensNothing)
{
    logIn();
    TestPrompter prompter;
    DespedirDialog d(nullptr);
    d.setIsNew(false);
    d.setRecordID(1);
    // Row 1 belongs to employee 120; loading it fills the date, the responsible person's name, the
    // law and the note from that row.
    ASSERT_TRUE(d.load(120, QStringLiteral("Carla Neto")));
    EXPECT_EQ(d.DtDate->date(), QDate(2024, 3, 1));
    EXPECT_EQ(d.TxtResposable->text(), QStringLiteral("Bruno Costa"));
    EXPECT_EQ(d.TxtLaw->text(), QStringLiteral("Cap. IV art. 225"));
    EXPECT_EQ(d.TxtNote->toPlainText(), QStringLiteral("Faltas repetidas"));
    // A new dismissal starts empty on the work date.
    d.setIsNew(true);
    ASSERT_TRUE(d.load(12, QStringLiteral("Ana Silva")));
    EXPECT_EQ(d.DtDate->date(), QDate(2024, 6, 20));
    EXPECT_TRUE(d.TxtResposable->text().isEmpty());

    d.setIsNew(false);
    // Row 99 does not exist, so load() returns false and shows the generic failure text.
    d.setRecordID(99);
    EXPECT_FALSE(d.load(120, QStringLiteral("Carla Neto")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Operation failed."));
}

TEST_P(FrmDespedirTest, RefusalsAndFailuresWriteNothing)
{
    logIn();
    // A full SELECT * snapshot ordered by ID, so any inserted or changed dismissal breaks the
    // equality.
    const auto despedidos = [this] { return rows(QStringLiteral("SELECT * FROM Despedidos ORDER BY ID")); };
    const auto before = despedidos();
    {
        // Nobody chosen as responsible, in both editions.
        for (const auto &[e, text] : {std::pair{Edition::Pelmora, "Please verify who made this order."},
                                      std::pair{Edition::Corlanth, "Por favor, especifique quem deu essa ordem."}}) {
            setEdition(e);
            TestPrompter prompter;
            DespedirDialog d(nullptr);
            d.setIsNew(true);
            // Each edition's refusal is one message with the Exclamation icon, and save() counts
            // no emission.
            EXPECT_EQ(save(d, 12, QStringLiteral("Ana Silva"), QStringLiteral("x"), QStringLiteral("y"), 0, QString()), 0);
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_EQ(prompter.shown[0].text, QString::fromUtf8(text));
            EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
        }
        setEdition(Edition::Pelmora);
    }
    // The employee's flag cannot be written: neither the new row nor the edit is kept.
    refuseDismissalFlag();
    // Both the insert and the edit of row 2 (employee 312) fail when the flag cannot be written;
    // the final snapshot shows that neither row write survived.
    for (const bool isNew : {true, false}) {
        TestPrompter prompter;
        RecordingEngine engine;
        DespedirDialog d(nullptr);
        d.setIsNew(isNew);
        d.setRecordID(2);
        EXPECT_EQ(save(d, isNew ? 12 : 312, QStringLiteral("x"), QStringLiteral("Cap. I"), QStringLiteral("n"), 7,
                       QStringLiteral("Helena Dias")),
                  0);
        // The dialog's own text alone; the engine's is only in the log.
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Operation failed.")});
        EXPECT_EQ(prompter.shown.last().icon, MsgIcon::Critical);
        // No note is printed after a failed save.
        EXPECT_TRUE(engine.previews().isEmpty());
        EXPECT_EQ(d.TxtLaw->text(), QStringLiteral("Cap. I")) << "the values stay for another try";
    }
    // The table is unchanged, employee 12 is still not dismissed, and neither employee has
    // history.
    EXPECT_EQ(despedidos(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = 12")).toInt(), 0);
    EXPECT_TRUE(history(12).isEmpty());
    EXPECT_TRUE(history(312).isEmpty());
}

HR_INSTANTIATE_ENGINES(FrmDespedirTest);
