// Saving in the designer rewrites only what was changed: untouched elements keep their
// attributes, their order and the comments around them, so that a diff shows only the change.
#include "TemplateDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Reports;

namespace {

// The whole file as bytes; a file that cannot be opened gives an empty array, which then fails the
// comparisons instead of failing in the helper.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of after that differ from before, when both have the same number of lines; the
// lines themselves otherwise (removed "-", added "+").
QStringList changedLines(const QByteArray &before, const QByteArray &after)
{
    // Both sides are split on '\n', so a trailing newline leaves a last empty line on each side,
    // and these cancel out.
    const QStringList a = QString::fromUtf8(before).split(QLatin1Char('\n'));
    const QStringList b = QString::fromUtf8(after).split(QLatin1Char('\n'));
    // Common head and tail; what is left between them is the change.
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    // The tail stops before it would overlap the head: for before A,A and after A, head is 1 and
    // tail stays 0, giving -A.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    QStringList out;
    // Example: A,B,C against A,X,C gives head 1 and tail 1, so -B then +X; A,C against A,N,C gives
    // only +N.
    for (qsizetype i = head; i < a.size() - tail; ++i)
        out << QStringLiteral("-") + a[i];
    for (qsizetype i = head; i < b.size() - tail; ++i)
        out << QStringLiteral("+") + b[i];
    return out;
}

// A hand-written template with attributes in no writer's order, a tag spread over two lines,
// comments and an escaped ampersand; every save test measures its diff against these exact bytes.
const char *const kHand = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by hand: the attributes stand in no writer's order. -->
<report title="Staff &amp; pay">
  <data name="HRDB" sort="Ponto, Name"/>
  <page size="A4" orientation="portrait" left="15" top="12" right="15" bottom="12"/>
  <pageHeader height="9" fill="#E8EDF3">
    <!-- column captions -->
    <text h="8" w="15" y="0" x="0" bold="true" name="PassCaption">Pass</text>
    <text x="15" y="0" w="70" h="8"
          bold="true" size="9">Name</text>
  </pageHeader>
  <detail height="6">
    <text x="0" y="0" w="15" h="6">[ID]</text>
    <text x="15" y="0" w="70" h="6">[Name]</text>
    <line x1="0" y1="5.5" x2="180" y2="5.5" width="0.1"/>
  </detail>
</report>
)";

// A fixture that gives each test a temporary folder, the template's path in it, and helpers to
// write, open and save that file.
class DesignerSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test starts from a fresh copy of kHand at this path.
        m_path = m_dir.filePath(QStringLiteral("Staff.fr3"));
        write(kHand);
    }
    void write(const QByteArray &xml)
    {
        QFile f(m_path);
        // Truncate, so that writing a shorter template leaves no tail of a longer one behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }
    std::unique_ptr<TemplateDocument> open()
    {
        QString error;
        // A parse failure is reported but not fatal: the document is still built from an empty
        // Template, so the test goes on and fails on its own checks.
        std::optional<Template> t = Template::parse(readFile(m_path), m_dir.path(), &error);
        EXPECT_TRUE(t) << qPrintable(error);
        return std::make_unique<TemplateDocument>(t.value_or(Template()), m_path, m_dir.path());
    }
    // Saves, and checks that the file reads back as the document's template.
    void save(TemplateDocument &doc)
    {
        QString error;
        ASSERT_TRUE(doc.save(&error)) << qPrintable(error);
        // The saved file must parse and must equal what toXml of the document's current template
        // parses to, so keeping the original text never changes what the file means.
        const std::optional<Template> back = Template::parse(readFile(m_path), m_dir.path(), &error);
        ASSERT_TRUE(back) << qPrintable(error);
        EXPECT_TRUE(*back == *Template::parse(doc.current().toXml(), m_dir.path(), nullptr));
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(DesignerSave, AChangeRewritesOnlyItsOwnValues)
{
    struct Case {
        const char *what;
        std::function<void(Template &)> edit;
        QStringList diff;
    };
    // Each case applies one edit to a freshly opened kHand and lists the exact lines the save must
    // change; the empty list means a save with no edit rewrites nothing.
    const QList<Case> cases{
        {"nothing", [](Template &) {}, {}},
        {"a moved caption keeps its attribute order",
         [](Template &t) { t.pageHeader->elements[0].rect.moveLeft(2.5); },
         {R"(-    <text h="8" w="15" y="0" x="0" bold="true" name="PassCaption">Pass</text>)",
          R"(+    <text h="8" w="15" y="0" x="2.5" bold="true" name="PassCaption">Pass</text>)"}},
        {"a tag over two lines keeps its line break; a default the file states stays",
         [](Template &t) { t.pageHeader->elements[1].italic = true; },
         {R"(-          bold="true" size="9">Name</text>)", R"(+          bold="true" size="9" italic="true">Name</text>)"}},
        {"an attribute set back to its default goes",
         [](Template &t) { t.pageHeader->elements[0].bold = false; },
         {R"(-    <text h="8" w="15" y="0" x="0" bold="true" name="PassCaption">Pass</text>)",
          R"(+    <text h="8" w="15" y="0" x="0" name="PassCaption">Pass</text>)"}},
        {"a new text",
         [](Template &t) {
             t.detail->elements[1].source = QStringLiteral("[Name] <[Ponto]>");
             // Setting source alone leaves the parsed parts as they were, so parseText rebuilds
             // them; the angle brackets must come out escaped in the file.
             parseText(t.detail->elements[1].source, t.detail->elements[1].parts, nullptr);
         },
         {R"(-    <text x="15" y="0" w="70" h="6">[Name]</text>)",
          R"(+    <text x="15" y="0" w="70" h="6">[Name] &lt;[Ponto]&gt;</text>)"}},
        {"the title",
         [](Template &t) { t.title = QStringLiteral("Staff & salaries"); },
         {R"(-<report title="Staff &amp; pay">)", R"(+<report title="Staff &amp; salaries">)"}},
        {"a band's height",
         [](Template &t) { t.detail->height = 7; },
         {R"(-  <detail height="6">)", R"(+  <detail height="7">)"}},
        {"a removed element",
         [](Template &t) { t.detail->elements.removeAt(2); },
         {R"(-    <line x1="0" y1="5.5" x2="180" y2="5.5" width="0.1"/>)"}},
        {"an added element",
         [](Template &t) { t.detail->elements << TemplateDocument::newElement(t, ElementKind::Box); },
         {R"(+    <box x="0" y="0" w="40" h="15"/>)"}},
        {"the page",
         [](Template &t) { t.page.margins.setLeft(10); },
         {R"(-  <page size="A4" orientation="portrait" left="15" top="12" right="15" bottom="12"/>)",
          R"(+  <page size="A4" orientation="portrait" left="10" top="12" right="15" bottom="12"/>)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for each case, since the previous case's save changed the file.
        write(kHand);
        std::unique_ptr<TemplateDocument> doc = open();
        doc->change(c.edit);
        save(*doc);
        // Compared as std::string so that a failure prints both diffs as text.
        EXPECT_EQ(changedLines(kHand, readFile(m_path)).join(QLatin1Char('\n')).toStdString(),
                  c.diff.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(DesignerSave, ChangesOneAfterAnotherAndUndoneOnesLeaveTheFileAsItWas)
{
    std::unique_ptr<TemplateDocument> doc = open();
    doc->change([](Template &t) { t.detail->elements[0].rect.moveTop(0.5); });
    save(*doc);
    doc->change([](Template &t) { t.detail->elements << TemplateDocument::newElement(t, ElementKind::Line); });
    save(*doc);
    // Undoing both changes and saving must give back kHand byte for byte, even though the two
    // saves in between wrote other contents.
    doc->undo();
    doc->undo();
    save(*doc);
    EXPECT_EQ(readFile(m_path).toStdString(), std::string(kHand));
}

TEST_F(DesignerSave, EveryShippedTemplateShowsOnlyTheMovedElement)
{
    // HR_REPORT_FOLDER is a string macro for the folder of shipped templates; every file in it
    // that matches the patterns is tried.
    const QDir folder(QStringLiteral(HR_REPORT_FOLDER));
    int templates = 0;
    for (const QString &name : folder.entryList({"*.fr3", "*.fr4", "*.FR3", "*.FR4", "*.Fr3"}, QDir::Files)) {
        SCOPED_TRACE(qPrintable(name));
        const QByteArray original = readFile(folder.filePath(name));
        write(original);
        std::unique_ptr<TemplateDocument> doc = open();
        // The last element of the detail band (or of the first band) moves down by a millimetre.
        doc->change([](Template &t) {
            // The detail band if it has elements, otherwise the first entry of bands().
            Band *b = t.detail && !t.detail->elements.isEmpty() ? &*t.detail : t.bands().value(0);
            Element &e = b->elements.last();
            // A line is placed by its two points, so both move down and rect is rebuilt from them;
            // any other element moves by its rect.
            if (e.kind == ElementKind::Line) {
                e.p1.ry() += 1;
                e.p2.ry() += 1;
                e.rect = QRectF(e.p1, e.p2).normalized();
            } else {
                e.rect.moveTop(e.rect.top() + 1);
            }
        });
        save(*doc);
        const QStringList diff = changedLines(original, readFile(m_path));
        // One moved element must show as exactly one removed and one added line, whatever the
        // template's layout.
        EXPECT_EQ(diff.size(), 2) << qPrintable(diff.join(QLatin1Char('\n')));
        ++templates;
    }
    // At least 30 templates must have been tried, so a wrong or empty folder cannot pass without
    // any checks.
    EXPECT_GE(templates, 30);
}

} // namespace
