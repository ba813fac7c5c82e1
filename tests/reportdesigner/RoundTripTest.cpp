// The template writer: what Template::toXml writes, Template::parse reads back unchanged, and the
// report printed from it is the same.
#include "Report.h"
#include "TemplateDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Reports;

namespace {

// Same converter call as in the window tests: layout-preserving text on standard output, or an
// empty string after a timeout or failure.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An empty array stands for an unreadable file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows for any template: every field it reads, text in even columns (two rows per group) and
// amounts of hundreds of thousands of kwanza in odd ones, 40 rows for several pages of some.
DataSet rowsFor(const Template &t)
{
    DataSet ds;
    ds.fields = t.fields();
    // For r = 3, column 0 gets "<field> 1" (3 / 2 = 1), the same as row 2, so each text value
    // repeats over two rows. Column 1 gets 185000.5 + 3 * 6543.21 + 1000 = 205630.13.
    for (int r = 0; r < 40; ++r) {
        QVariantList row;
        for (int j = 0; j < ds.fields.size(); ++j) {
            if (j % 2 == 0)
                row << QStringLiteral("%1 %2").arg(ds.fields[j]).arg(r / 2);
            else
                row << 185000.5 + r * 6543.21 + j * 1000;
        }
        ds.rows << row;
    }
    return ds;
}

QString printed(Report &r, const QString &pdf)
{
    const Template &t = r.reportTemplate();
    // Every data name the template declares gets the same rows.
    for (const QString &name : t.dataNames)
        r.setData(name, rowsFor(t));
    // A fixed print time makes date and time placeholders print the same text in both exports, so
    // the texts can be compared.
    r.setPrintDateTime(QDateTime(QDate(2026, 2, 9), QTime(10, 30)));
    QString error;
    if (!r.exportPdf(pdf, &error))
        return QStringLiteral("(not printed: %1)").arg(error);
    return pdfText(pdf);
}

// Every template the programs ship, and the engine's test fixture.
QStringList allTemplates()
{
    // Shipped templates ending in .fr3 or .fr4 in any letter case, sorted by name, followed by the
    // engine's fixture.
    QStringList out;
    const QDir shipped(QStringLiteral(HR_REPORT_FOLDER));
    for (const QString &name : shipped.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".fr4"), Qt::CaseInsensitive))
            out << shipped.filePath(name);
    out << QStringLiteral(HR_ENGINE_FIXTURES "/Fixture.fr3");
    return out;
}

} // namespace

TEST(TemplateDesignerRoundTrip, EveryTemplateSurvivesWritingAndReadingWithTheSamePrint)
{
    const QStringList templates = allTemplates();
    // The minimum count catches a missing or wrong shipped folder, which would otherwise pass with
    // nothing checked.
    ASSERT_GE(templates.size(), 14);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &path : templates) {
        SCOPED_TRACE(path.toStdString());
        // Relative picture files are resolved against the template's own folder.
        const QString base = QFileInfo(path).absolutePath();
        QString error;
        const std::optional<Template> original = Template::parse(readFile(path), base, &error);
        ASSERT_TRUE(original) << qPrintable(error);
        const QByteArray xml = original->toXml();
        const std::optional<Template> again = Template::parse(xml, base, &error);
        ASSERT_TRUE(again) << qPrintable(error) << "\n" << xml.constData();
        // Parse, write, parse must give an equal template, and a second write must repeat the same
        // bytes, so the writer's output is stable.
        EXPECT_TRUE(*again == *original) << xml.constData();
        EXPECT_EQ(again->toXml(), xml);

        Report before, after;
        ASSERT_TRUE(before.loadFromFile(path, &error)) << qPrintable(error);
        const QString saved = dir.filePath(QFileInfo(path).fileName());
        // The same round trip through files, using the Report API a program uses, then compared by
        // printed text.
        ASSERT_TRUE(before.saveToFile(saved, &error)) << qPrintable(error);
        ASSERT_TRUE(after.loadFromFile(saved, &error)) << qPrintable(error);
        // Pictures named by file are looked up beside the template; the shipped ones name none.
        const QString textBefore = printed(before, dir.filePath(QStringLiteral("before.pdf")));
        const QString textAfter = printed(after, dir.filePath(QStringLiteral("after.pdf")));
        // More than 50 characters shows that something was actually printed, so two empty texts
        // cannot pass as equal.
        ASSERT_GT(textBefore.size(), 50) << qPrintable(textBefore);
        EXPECT_EQ(textAfter, textBefore);
    }
}

// A template that sets every attribute away from its default, with the characters XML escapes.
TEST(TemplateDesignerRoundTrip, EveryAttributeAndEveryKindOfPlaceholderIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage stamp(20, 10, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    // The picture's file="stamp.png" is resolved in the same folder that is handed to parse.
    ASSERT_TRUE(stamp.save(dir.filePath(QStringLiteral("stamp.png"))));
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Pay &amp; &lt;staff&gt; &quot;A&quot;">
  <page width="200" height="150" orientation="landscape" margin="7" top="9.25" font="DejaVu Serif"/>
  <data name="HRDB" sort="Ponto, Name desc"/>
  <data name="Extra"/>
  <reportHeader height="30" fill="#80FF0000">
    <picture name="Stamp" x="1" y="2" w="20" h="10" file="stamp.png" keepAspect="false" border="LR" borderColor="navy" width="0.7"/>
    <picture name="Photo" x="25" y="2" w="20" h="10" field="Img" border="all"/>
    <box name="Frame" x="50" y="1" w="40" h="20" width="0" fill="#EEF3F8" radius="2.5" style="dash" color="#123456"/>
    <line x1="0" y1="25.5" x2="180" y2="24" width="0.6" color="gray" style="dot"/>
    <barChart name="Chart" x="95" y="1" w="80" h="28" category="Ponto" value="BaseSalary" aggregate="avg"
              title="Average &lt;pay&gt;" format="#,##0.00" barColor="#2A9D8F" size="6.5" fill="#FAFAFA" color="#333333"/>
  </reportHeader>
  <pageHeader height="9" onFirstPage="false">
    <text x="0" y="0" w="60" h="8" font="DejaVu Sans Mono" size="7.5" bold="true" italic="true" underline="true"
          align="justify" valign="top" border="TB" borderColor="#FF8800" lineWidth="0.35" fill="#EEEEEE" color="#FFFFFF"
          style="dash">  A &amp; B [[literal]] &lt;tag&gt; "q"  </text>
    <text x="60" y="0" w="60" h="8" align="center" valign="bottom" wrap="true">Line one
line two [Page#] / [Pages#]</text>
    <text x="120" y="0" w="60" h="8" align="right" grow="true" wrap="false">[Date#|dd MMM yyyy] [Time#|HH:mm:ss] [Line#]</text>
  </pageHeader>
  <group name="Branch" key="Ponto" repeatHeader="false" newPage="true">
    <header height="8"><text x="0" y="0" w="100" h="8" grow="true">[Ponto] [Count()] [Count(ID,page)] [Sum(BaseSalary,report)|#,##0.00;(#,##0.00);-]</text></header>
    <footer height="8" fill="lightgray"><text x="0" y="0" w="100" h="8" hideZero="true">[Avg(BaseSalary,group)|0.0%]</text></footer>
  </group>
  <group key="Department">
    <footer height="6"><text x="0" y="0" w="100" h="6">[Min(StartDate)|dd/MM/yyyy] [Max(Name)] [Name|]</text></footer>
  </group>
  <detail height="6" stripe="#F4F6F8"><text x="0" y="0" w="100" h="6">[Name]</text></detail>
  <summary height="10"><text x="0" y="0" w="100" h="6" size="12"></text></summary>
  <pageFooter height="8" onFirstPage="false" onLastPage="false"><text x="0" y="0" w="100" h="6">]] end</text></pageFooter>
</report>
)";
    QString error;
    const std::optional<Template> original = Template::parse(xml, dir.path(), &error);
    ASSERT_TRUE(original) << qPrintable(error);
    // The fixture means what it says (a few spot checks that the reader took it in).
    ASSERT_FALSE(original->reportHeader->elements[0].image.isNull());
    ASSERT_EQ(original->groups.size(), 2);
    ASSERT_TRUE(original->page.landscape);

    const QByteArray written = original->toXml();
    const std::optional<Template> again = Template::parse(written, dir.path(), &error);
    ASSERT_TRUE(again) << qPrintable(error) << "\n" << written.constData();
    EXPECT_TRUE(*again == *original) << written.constData();
    // Entities are decoded on reading and escaped again on writing, so the title survives with &,
    // < and quotes.
    EXPECT_EQ(again->title, QStringLiteral("Pay & <staff> \"A\""));
    // The leading and trailing spaces of the element text are dropped, while the doubled brackets
    // stay as written.
    EXPECT_EQ(again->pageHeader->elements[0].source, QStringLiteral("A & B [[literal]] <tag> \"q\""));
    EXPECT_EQ(again->reportHeader->elements[0].file, QStringLiteral("stamp.png"));
    // The eight-digit fill keeps its leading byte as the colour's alpha.
    EXPECT_EQ(again->reportHeader->fill.alpha(), 0x80);

    // The texts of parts, written back, are the texts they came from (brackets of literals doubled).
    for (const Band *b : again->bands())
        for (const Element &e : b->elements)
            if (e.kind == ElementKind::Text) {
                QList<TextPart> parts;
                // Rebuilds each text from its parsed parts and parses it again; the parts must
                // match, so doubled literal brackets and formats survive.
                ASSERT_TRUE(parseText(textSource(e.parts), parts, &error)) << qPrintable(error);
                EXPECT_EQ(parts, e.parts) << qPrintable(e.source);
            }
}

TEST(TemplateDesignerRoundTrip, NamedPageSizesAreReadInAnyCaseAndWrittenByName)
{
    // One table of names serves the reader and the writer: each name, in either orientation, reads
    // as its size and is written back by its name; another size is written as its measures.
    const struct {
        const char *typed, *written;
        double width, height; // portrait, millimetres
    } sizes[] = {{"A3", "A3", 297, 420},
                 {"a4", "A4", 210, 297},
                 {"A5", "A5", 148, 210},
                 {"letter", "Letter", 215.9, 279.4},
                 {"LEGAL", "Legal", 215.9, 355.6}};
    for (const auto &size : sizes) {
        for (const bool landscape : {false, true}) {
            const QByteArray xml =
                QStringLiteral(R"(<report><page size="%1" orientation="%2"/><detail height="5"/></report>)")
                    .arg(QLatin1String(size.typed), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
                    .toUtf8();
            QString error;
            const std::optional<Template> t = Template::parse(xml, QString(), &error);
            ASSERT_TRUE(t) << size.typed << ": " << qPrintable(error);
            // Landscape swaps the portrait width and height, and the values are checked within 0.5
            // mm.
            const QSizeF want = landscape ? QSizeF(size.height, size.width) : QSizeF(size.width, size.height);
            EXPECT_NEAR(t->page.size.width(), want.width(), 0.5) << size.typed;
            EXPECT_NEAR(t->page.size.height(), want.height(), 0.5) << size.typed;
            EXPECT_EQ(t->page.sizeName(), QLatin1String(size.written));
            const QByteArray written = t->toXml();
            // A named size is written as size="<name>" with no width attribute.
            EXPECT_TRUE(written.contains(QByteArray("size=\"") + size.written + '"')) << written.constData();
            EXPECT_FALSE(written.contains("width=\"")) << written.constData();
            const std::optional<Template> again = Template::parse(written, QString(), &error);
            ASSERT_TRUE(again) << qPrintable(error);
            // The size written by name reads back as the same page.
            EXPECT_TRUE(again->page == t->page) << written.constData();
        }
    }

    // A size of its own has no name and is written as its measures; an unknown name is refused.
    QString error;
    const std::optional<Template> own =
        Template::parse(R"(<report><page width="200" height="150"/><detail height="5"/></report>)", QString(), &error);
    ASSERT_TRUE(own) << qPrintable(error);
    // A size that matches no name has an empty sizeName and is written with width and height
    // instead.
    EXPECT_TRUE(own->page.sizeName().isEmpty());
    const QByteArray written = own->toXml();
    EXPECT_TRUE(written.contains("width=\"200\"") && written.contains("height=\"150\"")) << written.constData();
    EXPECT_FALSE(written.contains("size=")) << written.constData();
    // An unknown size name makes parse fail, and the error names the size.
    EXPECT_FALSE(Template::parse(R"(<report><page size="B5"/><detail height="5"/></report>)", QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("unknown page size B5"))) << qPrintable(error);
}

TEST(TemplateDesignerRoundTrip, FieldsAreListedOnceInTheOrderTheyFirstAppear)
{
    // Fields come from sort, group keys, placeholders, pictures and charts; names are compared
    // without letter case and keep the first spelling seen. Here "Ponto" and "name" come from
    // sort, "ponto" and "basesalary" repeat earlier fields, and [Page#] is not a field.
    const QByteArray xml = R"(<report>
  <data name="HRDB" sort="Ponto, name desc"/>
  <group key="ponto"><header height="5"><text x="0" y="0" w="9" h="5">[Ponto] [Sum(BaseSalary)] [Count()]</text></header></group>
  <detail height="5"><text x="0" y="0" w="9" h="5">[Name] [Page#] [basesalary]</text>
    <picture x="0" y="0" w="5" h="5" field="Img"/></detail>
  <summary height="40"><barChart x="0" y="0" w="50" h="40" category="Category" value="Net"/></summary>
</report>)";
    QString error;
    const std::optional<Template> t = Template::parse(xml, QString(), &error);
    ASSERT_TRUE(t) << qPrintable(error);
    EXPECT_EQ(t->fields(), (QStringList{QStringLiteral("Ponto"), QStringLiteral("name"), QStringLiteral("BaseSalary"),
                                        QStringLiteral("Img"), QStringLiteral("Category"), QStringLiteral("Net")}));
    // The sample has three rows in which each value is its field's name, the same rows the preview
    // test expects.
    const DataSet sample = TemplateDocument::sampleRows(*t);
    ASSERT_EQ(sample.rows.size(), 3);
    for (const QVariantList &row : sample.rows)
        for (int c = 0; c < sample.fields.size(); ++c)
            EXPECT_EQ(row[c].toString(), sample.fields[c]);
}
