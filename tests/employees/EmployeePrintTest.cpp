/*
 * Tests the employee printouts by capturing what reaches the report engine instead of showing it.
 * Three areas are covered: the list printout and its refusal when nothing is selected, the
 * Corlanth money columns that stay empty without right 3, and the pass cards. The local PassEngine
 * installs itself as the report engine for as long as it exists, and it keeps the DB data
 * component and the rendered first page. That lets the pass test check both the row order and that
 * the photo is on the card. The fixture points BasData::ReportPath at the report folder before
 * each test and clears it afterwards.
 */
#include "EmployeePrint.h"
#include "EmployeeFixture.h"
#include "RecordingEngine.h"
#include "Report.h"
#include "TestPrompter.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Records what the pass cards hand to their data component DB, and the first page as printed.
class PassEngine : public Reports::Engine {
public:
    // Registering in the constructor and unregistering in the destructor means reports go to this
    // engine only while the object exists, so each test's scope bounds its capture.
    PassEngine() { Reports::setEngine(this); }
    ~PassEngine() override { Reports::setEngine(nullptr); }
    void preview(Reports::Report &r) override
    {
        // Each preview is counted, so a test can prove that a refused operation never reached a
        // report.
        ++shows;
        // Rows are copied only when the template declares a DB data component. Otherwise rows
        // stays empty and hasDb stays false.
        hasDb = r.hasData(QStringLiteral("DB"));
        if (hasDb)
            rows = *r.findData(QStringLiteral("DB"));
        pages = r.pageCount();
        // Renders page 0 at 96 dpi so the test can count pixels of the photo's colour on the
        // printed card.
        firstPage = r.renderPage(0, 96);
    }
    void design(Reports::Report &) override {}

    int shows = 0;
    bool hasDb = false;
    Reports::DataSet rows;
    int pages = 0;
    QImage firstPage;
};

// Reads one field as ints from every row, in row order. If the field is missing, the index is not
// a valid position and QList::value gives an invalid QVariant, so every entry becomes 0.
QList<int> column(const Reports::DataSet &d, const QString &field)
{
    QList<int> out;
    const int i = d.indexOf(field);
    for (const QVariantList &r : d.rows)
        out << r.value(i).toInt();
    return out;
}

} // namespace

class EmployeePrintTest : public EmployeeFixture {
protected:
    void SetUp() override
    {
        EmployeeFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Set for every test and cleared in TearDown, so the pass test that later swaps in a
        // temporary folder does not leave that folder behind for other tests.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    }
    void TearDown() override
    {
        BasData::ReportPath.clear();
        EmployeeFixture::TearDown();
    }
};
HR_INSTANTIATE_ENGINES(EmployeePrintTest);

// The list printout holds exactly the selected rows, whatever clause the list has.
TEST_P(EmployeePrintTest, ListPrintoutReceivesExactlyTheSelectedRows)
{
    logIn({1});
    TestPrompter p;
    RecordingEngine engine;
    FrmEmployee &w = openList();
    // With the filter on PontoID 3 and all rows selected, the printout must carry exactly 5, 120
    // and 312, not the whole table.
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {3}));
    w.SelectAll();
    m_frame->TB_ButtonClick(QStringLiteral("PRINT"));
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown shown = engine.previews().first();
    EXPECT_TRUE(shown.templatePath.endsWith(QStringLiteral("Employees main list.fr3")));
    QList<int> ids = column(shown.rows, QStringLiteral("ID"));
    // Sorted because this check is about which rows are present, not the order the list hands them
    // over.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{5, 120, 312}));
    EXPECT_TRUE(shown.hasLogo);

    // Two rows of a search.
    engine.clear();
    // The search for "12" is followed by selecting only 312, so the printout must follow the
    // selection and not the search result.
    m_frame->TXT->setText(QStringLiteral("12"));
    emit m_frame->TXT->returnPressed();
    w.selectEmployee(312);
    w.PrintData();
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_EQ(column(engine.previews().first().rows, QStringLiteral("ID")), QList<int>{312});

    // Nothing selected: the message, and nothing printed.
    engine.clear();
    w.LV->clearSelection();
    w.PrintData();
    EXPECT_TRUE(engine.previews().isEmpty());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown.first().text, QStringLiteral("Please select at least one employee."));
    EXPECT_EQ(p.shown.first().icon, MsgIcon::Information);
}

// In Corlanth the money columns print empty for an operator without right 3, filled with it.
TEST_P(EmployeePrintTest, CorlanthPrintsMoneyOnlyWithItsRight)
{
    setEdition(Edition::Corlanth);
    // Runs once without and once with right 3. The same two employees print both times, and only
    // the five money fields switch between null and filled.
    for (const bool money : {false, true}) {
        SCOPED_TRACE(money);
        logIn(money ? QList<int>{3} : QList<int>{});
        TestPrompter p;
        RecordingEngine engine;
        EmployeePrint::PrintData({112, 12});
        ASSERT_EQ(engine.previews().size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
        const Reports::DataSet rows = engine.previews().first().rows;
        ASSERT_EQ(rows.rows.size(), 2);
        EXPECT_GE(rows.indexOf(QStringLiteral("Name")), 0);
        for (const char *f : {"BaseSalary", "Premio", "Bonus", "Transport", "DebitValue"}) {
            const int i = rows.indexOf(QString::fromUtf8(f));
            ASSERT_GE(i, 0) << f;
            for (const QVariantList &r : rows.rows)
                EXPECT_EQ(r.value(i).isNull(), !money) << f;
        }
    }
    TestPrompter p;
    // An empty id list gives the Corlanth wording of the refusal, because the edition is still
    // Corlanth after the loop.
    EmployeePrint::PrintData({});
    EXPECT_EQ(p.texts(), QStringList{"Por favor, selecione pelo menos um empregado."});
}

// The pass cards: DB receives exactly the selection in list order, the photo prints, and a
// failing step says which.
TEST_P(EmployeePrintTest, PassCardsHandTheSelectionToDbAndPrintThePhoto)
{
    // A photo in an unmistakable colour for 112.
    QImage photo(240, 240, QImage::Format_RGB32);
    // A 240 by 240 block of pure blue stored as BMP. More than 1000 pixels of that exact colour on
    // the first page can only come from the photo.
    photo.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "BMP");
    exec(QStringLiteral("UPDATE Employee SET Img = ? WHERE ID = 112"), {bytes});

    logIn({1, 13});
    TestPrompter p;
    PassEngine engine;
    FrmEmployee &w = openList();
    // A click on header 2 sorts by Pass descending. The ID column handed to DB must follow this
    // list order, not the order of selection.
    emit w.LV->horizontalHeader()->sectionClicked(2); // Pass DESC: 312 120 112 21 12 5
    // Clears the selection and selects each id's whole row. It then makes the first id current
    // without changing the selection, as a user's clicks would leave it.
    const auto select = [&](const QList<int> &ids) {
        w.LV->clearSelection();
        for (int id : ids)
            w.LV->selectionModel()->select(w.model()->index(w.model()->rowOf(id), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.LV->selectionModel()->setCurrentIndex(w.model()->index(w.model()->rowOf(ids.first()), 0),
                                                QItemSelectionModel::NoUpdate);
    };
    select({12, 112, 21});
    // Selected as 12, 112 and 21 but returned in list order as 112, 21 and 12, which is the order
    // DB must reproduce.
    ASSERT_EQ(w.SelectedEmp(), (QList<int>{112, 21, 12}));
    WindowRegistry::run(QString(Cmd::EmployeePrintPass));
    ASSERT_EQ(engine.shows, 1) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_TRUE(engine.hasDb);
    EXPECT_EQ(column(engine.rows, QStringLiteral("ID")), (QList<int>{112, 21, 12}));
    EXPECT_GE(engine.rows.indexOf(QStringLiteral("Img")), 0);
    EXPECT_GE(engine.pages, 1);
    int blue = 0;
    for (int y = 0; y < engine.firstPage.height(); ++y)
        for (int x = 0; x < engine.firstPage.width(); ++x)
            if (engine.firstPage.pixelColor(x, y) == QColor(0, 0, 255))
                ++blue;
    EXPECT_GT(blue, 1000) << "the photo is not on the card";
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));

    // A dismissed employee in the selection, or no right 13: the operation refuses.
    select({312});
    // Neither call may reach the engine: 312 is dismissed, and after logIn({1}) right 13 is gone.
    // The check after them expects shows to still be 1.
    w.PrintPass();
    logIn({1});
    select({12});
    w.PrintPass();
    EXPECT_EQ(engine.shows, 1);

    // An empty selection is refused as the list printout refuses it.
    logIn({1, 13});
    EXPECT_FALSE(EmployeePrint::PrintPass({}));
    EXPECT_EQ(p.texts(), QStringList{"Please select at least one employee."});

    // A template without DB, and a missing template: "Errro line : " with the step.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("pass.fr4")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The data component is named HRDB, not DB, so the pass print fails at the step that looks for
    // DB, which the message reports as step 3.
    f.write("<report title=\"x\"><data name=\"HRDB\"/><detail height=\"5\"><text x=\"0\" y=\"0\" w=\"20\" h=\"5\">[ID]</text>"
            "</detail></report>");
    f.close();
    BasData::ReportPath = dir.path();
    p.clear();
    EXPECT_FALSE(EmployeePrint::PrintPass({12}));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown.first().text.startsWith(QStringLiteral("Errro line : 3\n"))) << qPrintable(p.shown.first().text);
    EXPECT_EQ(p.shown.first().icon, MsgIcon::Critical);
    f.remove();
    // With the file removed the template itself is missing, so the failure comes earlier, at step
    // 2, and in Corlanth's wording.
    setEdition(Edition::Corlanth);
    p.clear();
    EXPECT_FALSE(EmployeePrint::PrintPass({12}));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown.first().text.startsWith(QStringLiteral("Linha de erro : 2\n"))) << qPrintable(p.shown.first().text);
    EXPECT_EQ(engine.shows, 1);
}
