// A PDF is written whole or not at all: a failed write (the disk fills up half way) leaves the
// older file under the name as it was, no temporary beside it, and says why.
#include "Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Reports;

namespace {

Report staffReport(int rows)
{
    Report r;
    r.loadFromFile(QStringLiteral(HR_TEST_FIXTURES "/Fixture.fr3"));
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Ponto"), QStringLiteral("StartDate"),
                            QStringLiteral("BaseSalary")};
    for (int id = 1; id <= rows; ++id)
        ds.rows << QVariantList{id, QStringLiteral("Employee %1").arg(id), QStringLiteral("Branch %1").arg(id / 40),
                                QDate(2015, 1 + id % 12, 1 + id % 28), 185000.0 + id * 6543.21};
    r.setData(QStringLiteral("HRDB"), ds);
    return r;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files of this process cannot grow past `bytes` while it lives: the disk is "full" there.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

TEST(ReportPdfExport, AFailedWriteLeavesTheOlderFileWholeAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("staff.pdf"));
    QString error;
    ASSERT_TRUE(staffReport(40).exportPdf(pdf, &error)) << qPrintable(error);
    const QByteArray older = contentOf(pdf);
    ASSERT_TRUE(older.startsWith("%PDF"));

    Report bigger = staffReport(600);
    {
        FileSizeLimit full(rlim_t(older.size() / 2));
        ASSERT_TRUE(full.ok());
        error.clear();
        EXPECT_FALSE(bigger.exportPdf(pdf, &error));
    }
    EXPECT_TRUE(error.startsWith(pdf + QStringLiteral(": "))) << qPrintable(error);
    EXPECT_GT(error.size(), pdf.size() + 2) << "the reason is said";
    EXPECT_EQ(contentOf(pdf), older);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("staff.pdf")})
        << "no temporary left";

    // A PDF that cannot be begun (its folder is missing) makes no file either; with room again the
    // new PDF replaces the older one whole.
    EXPECT_FALSE(bigger.exportPdf(dir.filePath(QStringLiteral("none/staff.pdf")), &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
    ASSERT_TRUE(bigger.exportPdf(pdf, &error)) << qPrintable(error);
    const QByteArray newer = contentOf(pdf);
    EXPECT_GT(newer.size(), older.size());
    EXPECT_TRUE(newer.trimmed().endsWith("%%EOF"));
}
