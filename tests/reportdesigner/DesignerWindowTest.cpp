// The designer window, offscreen: moving and editing elements, undo and redo, adding and
// removing, the preview, saving and closing.
#include "DesignerPageView.h"
#include "DesignerProperties.h"
#include "Engine.h"
#include "RecordingEngine.h"
#include "Report.h"
#include "TemplateDesigner.h"
#include "TestPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Reports;

namespace {

// Name of the shipped template that each test copies into its temporary folder; the closing
// question is expected to name exactly this file.
const QString kList = QStringLiteral("Employees main list.fr3");

// Runs the external converter with -layout and "-" so the page text comes back on standard output.
// It waits up to 60 seconds. On a timeout or a nonzero exit it returns an empty string, so a
// caller's contains() check fails instead of crashing.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns an empty array when the file cannot be opened, so byte comparisons simply fail for a
// missing file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The template printed over three employees with salaries of hundreds of thousands of kwanza.
QString printedText(const QString &templatePath, const QString &pdf)
{
    // On a load or export failure the error message is returned in place of the page text, so the
    // failing EXPECT prints the reason.
    Report r;
    QString error;
    if (!r.loadFromFile(templatePath, &error))
        return error;
    DataSet ds;
    // The fields come from the template itself, so each row has one value per field, in the
    // template's order.
    ds.fields = r.reportTemplate().fields();
    for (int i = 0; i < 3; ++i) {
        // For i = 2, BaseSalary gets 385000.0 + 2 * 1250.5 = 387501.0. Every other field gets its
        // own name followed by the row number, such as "Name2".
        QVariantList row;
        for (const QString &f : ds.fields)
            row << (f.compare(QLatin1String("BaseSalary"), Qt::CaseInsensitive) == 0 ? QVariant(385000.0 + i * 1250.5)
                                                                                     : QVariant(f + QString::number(i)));
        ds.rows << row;
    }
    // The rows are bound under "HRDB", the data name the copied template prints from.
    r.setData(QStringLiteral("HRDB"), ds);
    if (!r.exportPdf(pdf, &error))
        return error;
    return pdfText(pdf);
}

// Presses at from, sends one move, then releases at to. The move is built by hand so that it
// carries Qt::LeftButton as a held button, with its global position mapped from the widget, as a
// real drag would.
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Each test opens a designer on its own copy of the template and logo in a temporary folder, so
// saves never touch the shipped files.
class TemplateDesignerWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(kList);
        // HR_REPORT_FOLDER is a path prefix fixed at build time; if either copy fails, the test
        // stops here.
        ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/") + kList, m_path));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/LOGO.JPG"), m_dir.filePath(QStringLiteral("LOGO.JPG"))));
        // Makes the copy writable by its owner, so Save can replace it even when the source file
        // was read-only.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QString error;
        // The test stops here with the loader's message if the copy does not parse.
        ASSERT_TRUE(m_report.loadFromFile(m_path, &error)) << qPrintable(error);
        // The window is built on m_report; the first test checks that a save also updates this
        // report.
        m_designer = std::make_unique<TemplateDesigner>(m_report);
        m_designer->show();
    }

    // The template as the document holds it now, after every edit, undo and redo so far.
    const Template &current() { return m_designer->document().current(); }
    // The place of a named element: its band and index.
    DesignerSelection find(const QString &name)
    {
        // Scans bands in document order and elements in band order, and returns the first match.
        // With no match it returns a default selection, which title() would then dereference.
        const QList<const Band *> bands = current().bands();
        for (int b = 0; b < bands.size(); ++b)
            for (int e = 0; e < bands[b]->elements.size(); ++e)
                if (bands[b]->elements[e].name == name)
                    return {b, e};
        return {};
    }
    // Assumes the template has an element named "Title", as the shipped list does.
    const Element &title() { return *TemplateDocument::element(current(), find(QStringLiteral("Title"))); }
    // Looks up a property-panel widget by its object name; yields nullptr when the panel has no
    // such editor for the current selection.
    template <class W> W *editor(const char *name) { return m_designer->properties()->findChild<W *>(QLatin1String(name)); }
    void typeText(const QString &text)
    {
        auto *edit = editor<QPlainTextEdit>("text");
        ASSERT_NE(edit, nullptr);
        // Setting the editor's text alone changes nothing; the template takes the text only when
        // Apply is clicked.
        edit->setPlainText(text);
        editor<QPushButton>("applyText")->click();
    }
    // Index of the first band of that kind in current().bands(), or -1 when the template has none.
    int bandIndex(BandKind kind)
    {
        const QList<const Band *> bands = current().bands();
        for (int i = 0; i < bands.size(); ++i)
            if (bands[i]->kind == kind)
                return i;
        return -1;
    }

    // The prompter records each message the window would show and hands back prepared answers.
    // Members are destroyed in reverse order, so the designer goes first and the prompter and
    // m_report outlive it.
    TestPrompter m_prompter;
    QTemporaryDir m_dir;
    QString m_path;
    Report m_report;
    std::unique_ptr<TemplateDesigner> m_designer;
};

} // namespace

TEST_F(TemplateDesignerWindow, MovingAndRetitlingPrintsTheNewTitleAndUndoBringsBackTheOld)
{
    DesignerPageView *view = m_designer->pageView();
    const DesignerSelection at = find(QStringLiteral("Title"));
    ASSERT_TRUE(at.isElement());
    // The shipped Title starts 42 mm from the band's left edge.
    ASSERT_DOUBLE_EQ(title().rect.x(), 42);

    // A drag of 10 mm to the right (96 pixels to the inch at 100%), in steps of 0.5 mm.
    const QPoint from = view->toWidget(at.band, title().rect.center()).toPoint();
    // 10 * 96 / 25.4 = 37.8, rounded to 38 px, about 10.05 mm. Snapping to 0.5 mm steps turns this
    // into exactly 10, so x becomes 52.
    drag(view, from, from + QPoint(qRound(10 * 96 / 25.4), 0));
    // A drag keeps the dragged element selected.
    EXPECT_EQ(m_designer->selection(), at);
    EXPECT_DOUBLE_EQ(title().rect.x(), 52);
    // The drag was purely horizontal, so y keeps its loaded value of 1.
    EXPECT_DOUBLE_EQ(title().rect.y(), 1);

    typeText(QStringLiteral("Staff of the office"));
    EXPECT_EQ(title().source, QStringLiteral("Staff of the office"));
    view->setFocus();
    // Each arrow key moves the element by 0.5 mm: two Right presses take x from 52 to 53, and one
    // Down takes y from 1 to 1.5.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(title().rect.x(), 53);
    EXPECT_DOUBLE_EQ(title().rect.y(), 1.5);
    // The " *" suffix marks unsaved changes and must go away after a save.
    EXPECT_TRUE(m_designer->windowTitle().endsWith(QLatin1String(" *")));

    ASSERT_TRUE(m_designer->save());
    EXPECT_FALSE(m_designer->document().isModified());
    EXPECT_FALSE(m_designer->windowTitle().endsWith(QLatin1String(" *")));
    // The caption names the file with its folder: which copy of the template Save writes.
    EXPECT_TRUE(m_designer->windowTitle().contains(
        QStringLiteral("%1 (%2)").arg(QFileInfo(m_path).fileName(), QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()))))
        << qPrintable(m_designer->windowTitle());
    // A successful save shows no message at all.
    EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('\n')));
    EXPECT_EQ(m_report.reportTemplate(), current()); // the report the designer was opened on has it too
    Report saved;
    ASSERT_TRUE(saved.loadFromFile(m_path));
    EXPECT_DOUBLE_EQ(saved.findElement(QStringLiteral("Title"))->rect.x(), 53);
    // Prints the saved file with fresh rows, so the check covers what the engine renders and not
    // just the stored XML.
    const QString text = printedText(m_path, m_dir.filePath(QStringLiteral("new.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Staff of the office"))) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Employees main list")), 1) << "only in the page footer";

    // Undo walks back one change at a time: the three key presses, then the text, then the drag.
    for (int i = 0; i < 3; ++i)
        m_designer->undo();
    // Three undos reverse only the three key presses: x is back to 52 while the new text stays.
    EXPECT_DOUBLE_EQ(title().rect.x(), 52);
    EXPECT_EQ(title().source, QStringLiteral("Staff of the office"));
    m_designer->undo();
    EXPECT_EQ(title().source, QStringLiteral("Employees main list"));
    EXPECT_EQ(editor<QPlainTextEdit>("text")->toPlainText(), QStringLiteral("Employees main list"));
    m_designer->undo();
    EXPECT_DOUBLE_EQ(title().rect.x(), 42);
    EXPECT_FALSE(m_designer->document().canUndo());
    // The document is now at the very first state, yet it counts as modified, because the saved
    // file still holds the edited template.
    EXPECT_TRUE(m_designer->document().isModified()); // the file holds the new title
    // Redo reapplies the drag (x back to 52), and the next undo returns to the loaded state before
    // the second save.
    m_designer->redo();
    EXPECT_DOUBLE_EQ(title().rect.x(), 52);
    m_designer->undo();

    ASSERT_TRUE(m_designer->save());
    const QString back = printedText(m_path, m_dir.filePath(QStringLiteral("old.pdf")));
    EXPECT_FALSE(back.contains(QStringLiteral("Staff of the office"))) << qPrintable(back);
    // With the old title back, "Employees main list" prints twice again: once as the title and
    // once in the page footer.
    EXPECT_EQ(back.count(QStringLiteral("Employees main list")), 2) << qPrintable(back);
    // Both files are compared after parsing rather than byte for byte. Saving the unedited state
    // must give a template equal to the shipped one.
    EXPECT_EQ(*Template::parse(readFile(m_path), m_dir.path(), nullptr),
              *Template::parse(readFile(QStringLiteral(HR_REPORT_FOLDER "/") + kList), m_dir.path(), nullptr));
}

TEST_F(TemplateDesignerWindow, TheCaptionOfABandChoosesTheBandAndTheTreeFollows)
{
    DesignerPageView *view = m_designer->pageView();
    const int detail = bandIndex(BandKind::Detail);
    // Just above the band's body lies its caption.
    const QPoint caption = view->toWidget(detail, QPointF(50, -DesignerPageView::kCaption / 2)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, caption);
    // An element index of -1 means the band itself is chosen, not one of its elements.
    EXPECT_EQ(m_designer->selection(), (DesignerSelection{detail, -1}));
    QTreeWidgetItem *item = m_designer->tree()->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("Detail"));
    // The tree lists each element of the band as one child of the band's item.
    EXPECT_EQ(item->childCount(), current().detail->elements.size());

    // A click in the tree chooses the element on the page.
    m_designer->tree()->setCurrentItem(item->child(1));
    EXPECT_EQ(m_designer->selection(), (DesignerSelection{detail, 1}));
    // Element 1 of the shipped detail band is the [Name] field, and choosing it loads its text
    // into the panel.
    EXPECT_EQ(editor<QPlainTextEdit>("text")->toPlainText(), QStringLiteral("[Name]"));

    // The engine drew the title on the page: dark letters inside its frame.
    const DesignerSelection at = find(QStringLiteral("Title"));
    const QImage page = view->grab().toImage();
    const QRect r(view->toWidget(at.band, title().rect.topLeft()).toPoint(),
                  view->toWidget(at.band, title().rect.bottomRight()).toPoint());
    int dark = 0;
    // A 2-pixel inset on every side keeps the frame's own lines out of the count, so only glyph
    // pixels darker than mid-gray are counted.
    for (int y = r.top() + 2; y < r.bottom() - 2; ++y)
        for (int x = r.left() + 2; x < r.right() - 2; ++x)
            if (qGray(page.pixel(x * page.width() / view->width(), y * page.height() / view->height())) < 128)
                ++dark;
    EXPECT_GT(dark, 50);
}

TEST_F(TemplateDesignerWindow, ABadPlaceholderIsRefusedWithItsReason)
{
    // Every case edits Title, so every refusal must leave its loaded text in place.
    m_designer->select(find(QStringLiteral("Title")));
    struct Case {
        const char *text;
        const char *reason;
    };
    for (const Case &c : {Case{"Total [Sum(BaseSalary", "an unclosed ["}, Case{"[Total(BaseSalary)]", "unknown function Total"},
                          Case{"[Sum(BaseSalary,branch)]", "unknown scope branch"}, Case{"[]", "an empty placeholder"},
                          Case{"[Avg()]", "Avg needs a field"}}) {
        // Cleared each time, so each case sees only the message its own text caused.
        m_prompter.clear();
        typeText(QString::fromUtf8(c.text));
        // Exactly one message per bad text; the case's reason must appear in it.
        ASSERT_EQ(m_prompter.shown.size(), 1) << c.text;
        EXPECT_TRUE(m_prompter.shown[0].text.contains(QString::fromUtf8(c.reason))) << qPrintable(m_prompter.shown[0].text);
        EXPECT_EQ(m_prompter.shown[0].icon, MsgIcon::Exclamation);
        // After a refusal both the template and the text editor still hold the loaded text.
        EXPECT_EQ(title().source, QStringLiteral("Employees main list"));
        EXPECT_EQ(editor<QPlainTextEdit>("text")->toPlainText(), QStringLiteral("Employees main list"));
    }
    // Refused edits never enter the undo history or mark the document modified.
    EXPECT_FALSE(m_designer->document().canUndo());
    EXPECT_FALSE(m_designer->document().isModified());
}

TEST_F(TemplateDesignerWindow, PropertiesChangeTheTemplateOrAreRefused)
{
    const DesignerSelection titleAt = find(QStringLiteral("Title"));
    const int detail = bandIndex(BandKind::Detail);
    const int groupHeader = bandIndex(BandKind::GroupHeader);
    // Each case selects a place, runs its edit on the window, and checks the resulting template
    // with holds. A non-null refusal is the exact message expected when the edit is turned down.
    struct Case {
        const char *what;
        DesignerSelection select;
        std::function<void(TemplateDesignerWindow &)> edit;
        std::function<bool(const Template &)> holds;
        const char *refusal; // nullptr: taken
    };
    // Reads the element at a selection in any template state; it assumes the selection points at
    // an element.
    auto elementAt = [](const Template &t, DesignerSelection s) { return *TemplateDocument::element(t, s); };
    const QList<Case> cases = {
        {"size", titleAt, [](auto &w) { w.template editor<QDoubleSpinBox>("size")->setValue(14); },
         [&](const Template &t) { return elementAt(t, titleAt).fontSize == 14; }, nullptr},
        {"bold", titleAt, [](auto &w) { w.template editor<QCheckBox>("bold")->setChecked(false); },
         [&](const Template &t) { return !elementAt(t, titleAt).bold; }, nullptr},
        {"align", titleAt,
         [](auto &w) {
             QComboBox *c = w.template editor<QComboBox>("align");
             c->setCurrentText(QStringLiteral("right"));
             // setCurrentText does not emit activated, which Qt sends only for a user's choice, so
             // the test emits it to reach the panel's handler.
             emit c->activated(c->currentIndex());
         },
         [&](const Template &t) { return elementAt(t, titleAt).align == (Qt::AlignRight | Qt::AlignVCenter); }, nullptr},
        {"fill", titleAt,
         [](auto &w) {
             // The answer is queued before the click, because the click opens the color question
             // right away.
             w.m_prompter.answerColor(0xff112233u);
             w.template editor<QToolButton>("fill")->click();
         },
         [&](const Template &t) { return elementAt(t, titleAt).fill == QColor(0x11, 0x22, 0x33); }, nullptr},
        {"border", titleAt, [](auto &w) { w.template editor<QCheckBox>("borderB")->setChecked(true); },
         [&](const Template &t) { return elementAt(t, titleAt).borders == QStringLiteral("B"); }, nullptr},
        {"format", DesignerSelection{detail, 5},
         [](auto &w) {
             QLineEdit *e = w.template editor<QLineEdit>("format");
             e->setText(QStringLiteral("#,##0"));
             // setText does not emit editingFinished, so the signal is emitted by hand to apply
             // the value.
             emit e->editingFinished();
         },
         [&](const Template &t) {
             // The format is kept inside the element's source after a "|" and is not stored as a
             // separate attribute.
             return elementAt(t, {detail, 5}).source == QStringLiteral("[BaseSalary|#,##0]");
         },
         nullptr},
        {"name in use", DesignerSelection{detail, 1},
         [](auto &w) {
             QLineEdit *e = w.template editor<QLineEdit>("name");
             e->setText(QStringLiteral("title"));
             emit e->editingFinished();
         },
         [&](const Template &t) {
             // The refused name leaves element 1 of the detail band with the empty name it was
             // loaded with.
             return elementAt(t, {detail, 1}).name.isEmpty();
         },
         "Another element is already named \"title\"."},
        {"band height", DesignerSelection{detail, -1},
         [](auto &w) { w.template editor<QDoubleSpinBox>("height")->setValue(7.5); },
         [](const Template &t) { return t.detail->height == 7.5; }, nullptr},
        {"group key", DesignerSelection{groupHeader, -1},
         [](auto &w) {
             QLineEdit *e = w.template editor<QLineEdit>("groupKey");
             e->setText(QStringLiteral("Department"));
             emit e->editingFinished();
         },
         [](const Template &t) { return t.groups[0].key == QStringLiteral("Department"); }, nullptr},
        {"empty group key", DesignerSelection{groupHeader, -1},
         [](auto &w) {
             QLineEdit *e = w.template editor<QLineEdit>("groupKey");
             e->setText(QString());
             emit e->editingFinished();
         },
         [](const Template &t) { return t.groups[0].key == QStringLiteral("Ponto"); }, "A group needs a key field."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the template as loaded.
        while (m_designer->document().canUndo())
            m_designer->undo();
        m_prompter.clear();
        m_designer->select(c.select);
        c.edit(*this);
        EXPECT_TRUE(c.holds(current()));
        // A refused edit shows exactly its message and adds no undo step. An accepted one shows
        // nothing and adds exactly the step that makes canUndo true.
        if (c.refusal) {
            EXPECT_EQ(m_prompter.texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_FALSE(m_designer->document().canUndo());
        } else {
            EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('\n')));
            EXPECT_TRUE(m_designer->document().canUndo());
        }
    }
}

TEST_F(TemplateDesignerWindow, EachKindOfElementIsAddedSavedAndRemoved)
{
    const int detail = bandIndex(BandKind::Detail);
    // Count of the shipped detail elements; every added element is expected after these.
    const qsizetype before = current().detail->elements.size();
    const ElementKind kinds[] = {ElementKind::Text, ElementKind::Line, ElementKind::Box, ElementKind::Picture,
                                 ElementKind::BarChart};
    // With the band selected, each added element goes into the detail band.
    m_designer->select({detail, -1});
    for (ElementKind kind : kinds) {
        m_designer->addElement(kind);
        const DesignerSelection s = m_designer->selection();
        EXPECT_EQ(s.band, detail);
        // The new element is appended as the band's last element and becomes the selection.
        ASSERT_EQ(s.element, current().detail->elements.size() - 1);
        EXPECT_EQ(current().detail->elements.last().kind, kind);
        // Reselects the band so that every add starts from the same selection.
        m_designer->select({detail, -1});
    }
    // The tree grows along with the band: five new children under the detail item.
    EXPECT_EQ(m_designer->tree()->topLevelItem(detail)->childCount(), before + 5);
    ASSERT_TRUE(m_designer->save());
    Report saved;
    ASSERT_TRUE(saved.loadFromFile(m_path));
    const Band &band = *saved.reportTemplate().detail;
    ASSERT_EQ(band.elements.size(), before + 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(band.elements[before + i].kind, kinds[i]);
    // After save and reload, the whole template, and not only the new kinds, equals what the
    // designer holds.
    EXPECT_EQ(saved.reportTemplate(), current());

    // Removing takes the chosen element away; undo puts it back in its place.
    m_designer->select({detail, int(before)});
    m_designer->removeSelected();
    EXPECT_EQ(current().detail->elements.size(), before + 4);
    // Removing shifts the later elements down by one, so the Line that came next now sits at index
    // before.
    EXPECT_EQ(current().detail->elements[before].kind, ElementKind::Line);
    // After a removal the selection falls back to the band.
    EXPECT_EQ(m_designer->selection(), (DesignerSelection{detail, -1}));
    m_designer->undo();
    EXPECT_EQ(current().detail->elements[before].kind, ElementKind::Text);
    // The Delete key on the page does the same.
    m_designer->select({detail, int(before) + 4});
    m_designer->pageView()->setFocus();
    QTest::keyClick(m_designer->pageView(), Qt::Key_Delete);
    EXPECT_EQ(current().detail->elements.size(), before + 4);
    EXPECT_EQ(current().detail->elements.last().kind, ElementKind::Picture);
}

TEST_F(TemplateDesignerWindow, ThePreviewPrintsThreeRowsInWhichEveryFieldHoldsItsName)
{
    // RecordingEngine is expected to record each preview request; the test requires exactly one
    // record after one call.
    RecordingEngine engine;
    m_designer->preview();
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown &shown = engine.previews().first();
    EXPECT_TRUE(shown.hasLogo);
    ASSERT_EQ(shown.rows.rows.size(), 3);
    EXPECT_TRUE(shown.rows.fields.contains(QStringLiteral("BaseSalary")));
    EXPECT_TRUE(shown.rows.fields.contains(QStringLiteral("Ponto")));
    // In each sample row, every value equals its column's field name.
    for (const QVariantList &row : shown.rows.rows)
        for (int c = 0; c < shown.rows.fields.size(); ++c)
            EXPECT_EQ(row[c].toString(), shown.rows.fields[c]);
    // A preview leaves the document unmodified.
    EXPECT_FALSE(m_designer->document().isModified());
}

TEST_F(TemplateDesignerWindow, ASaveThatFailsSaysWhyAndKeepsTheEdits)
{
    m_designer->select(find(QStringLiteral("Title")));
    typeText(QStringLiteral("Edited title"));
    // The file's bytes before any save attempt; a failed save must leave them unchanged.
    const QByteArray onDisk = readFile(m_path);

    // A folder nobody may write in; the superuser may write anywhere, so for it the folder is
    // replaced by a plain file, which no one can write into either.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Owner may read and enter the folder but not create or replace files in it.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(m_dir.filePath(QStringLiteral("probe")));
    // If creating a file still works, permission checks are not enforced for this user, so the
    // other path below is taken.
    const bool superuser = probe.open(QIODevice::WriteOnly);
    QString target = m_path;
    Report other;
    if (superuser) {
        probe.close();
        probe.remove();
        QFile::setPermissions(m_dir.path(), open);
        const QString folder = m_dir.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().mkdir(folder));
        target = folder + QStringLiteral("/") + kList;
        ASSERT_TRUE(QFile::copy(m_path, target));
        ASSERT_TRUE(other.loadFromFile(target));
        // A new window on the copy in the subfolder, given the same edit, since the first window's
        // file stays writable for this user.
        m_designer = std::make_unique<TemplateDesigner>(other);
        m_designer->show();
        m_designer->select(find(QStringLiteral("Title")));
        typeText(QStringLiteral("Edited title"));
        // The subfolder is replaced by a plain file of the same name, so the template's path now
        // lies under a file and no write can succeed there.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    m_prompter.clear();
    EXPECT_FALSE(m_designer->save());
    ASSERT_EQ(m_prompter.shown.size(), 1);
    EXPECT_EQ(m_prompter.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(m_prompter.shown[0].text.startsWith(QStringLiteral("The template cannot be saved; your changes are kept.")));
    // The failure message names the full path that could not be written.
    EXPECT_TRUE(m_prompter.shown[0].text.contains(target)) << qPrintable(m_prompter.shown[0].text);
    EXPECT_EQ(title().source, QStringLiteral("Edited title"));
    // The failed save keeps the modified flag and the undo history.
    EXPECT_TRUE(m_designer->document().isModified());
    EXPECT_TRUE(m_designer->document().canUndo());

    // Closing: Yes tries to save again, fails, and the window stays with the edits.
    m_prompter.clear();
    // On closing, the Yes answer triggers a second save. That save fails too, so two messages
    // appear in total: the question and the error, and the window stays open.
    m_prompter.answer(MsgAnswer::Yes);
    m_designer->reject();
    EXPECT_TRUE(m_designer->isVisible());
    EXPECT_EQ(m_prompter.shown.size(), 2);
    EXPECT_EQ(title().source, QStringLiteral("Edited title"));

    if (!superuser) {
        QFile::setPermissions(m_dir.path(), open);
        EXPECT_EQ(readFile(m_path), onDisk);
        // Only the template and the logo remain, so the failed saves left no extra file in the
        // folder.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
        // Once the folder may be written again, the same edits are saved.
        EXPECT_TRUE(m_designer->save());
        EXPECT_TRUE(readFile(m_path).contains("Edited title"));
    }
}

TEST_F(TemplateDesignerWindow, ClosingWithChangesAsksWhetherToSaveThem)
{
    // answer is both the reply to queue and the sign that a question is expected. staysOpen and
    // saved are the outcomes checked after close().
    struct Case {
        const char *what;
        bool edited;
        std::optional<MsgAnswer> answer; // none: no question expected
        bool staysOpen;
        bool saved;
    };
    for (const Case &c :
         {Case{"no changes", false, std::nullopt, false, false}, Case{"cancel", true, MsgAnswer::Cancel, true, false},
          Case{"no", true, MsgAnswer::No, false, false}, Case{"yes", true, MsgAnswer::Yes, false, true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the shipped file, so one case's save cannot leak
        // into the next.
        ASSERT_TRUE(QFile::remove(m_path));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/") + kList, m_path));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        // The previous window is destroyed before m_report is reloaded and a new window is built
        // on it.
        m_designer.reset();
        ASSERT_TRUE(m_report.loadFromFile(m_path));
        m_designer = std::make_unique<TemplateDesigner>(m_report);
        m_designer->show();
        if (c.edited) {
            m_designer->select(find(QStringLiteral("Title")));
            typeText(QStringLiteral("Closing title"));
        }
        m_prompter.clear();
        if (c.answer)
            m_prompter.answer(*c.answer);
        m_designer->close();
        if (c.answer) {
            ASSERT_EQ(m_prompter.shown.size(), 1);
            // The question names the file by its bare name, without its folder.
            EXPECT_EQ(m_prompter.shown[0].text, QStringLiteral("Save the changes to %1?").arg(kList));
            EXPECT_EQ(m_prompter.shown[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(m_prompter.shown[0].icon, MsgIcon::Question);
        } else {
            EXPECT_TRUE(m_prompter.shown.isEmpty());
        }
        EXPECT_EQ(m_designer->isVisible(), c.staysOpen);
        // Only the Yes case may write "Closing title" into the file; Cancel and No leave the copy
        // as shipped.
        EXPECT_EQ(readFile(m_path).contains("Closing title"), c.saved);
    }
}

TEST(TemplateDesignerHook, TheProgramsDesignerReportsATemplateThatDidNotLoad)
{
    TestPrompter prompter;
    // With the designer installed, Report::design() on a report whose load failed must show one
    // critical message and open nothing.
    installTemplateDesigner();
    Report r;
    EXPECT_FALSE(r.loadFromFile(QStringLiteral("/nonexistent/Missing.fr3")));
    r.design();
    // Clears the hook so it stays installed only for this test.
    setDesignerHook(nullptr);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("The template cannot be opened in the designer: it was not loaded."));
}

TEST_F(TemplateDesignerWindow, PlacesAndSizesOutsideThePageAreRefusedWithTheReason)
{
    // The list is an A4 landscape page with margins of 10 mm: 277 mm wide between them.
    const DesignerSelection titleAt = find(QStringLiteral("Title"));
    // Limits between the margins; an element's rectangle must fit inside these, measured in band
    // coordinates.
    const double width = TemplateDocument::bodyWidth(current());
    const double height = TemplateDocument::bodyHeight(current());
    const QRectF before = title().rect;
    struct Case {
        const char *editor;
        double value;
        const char *reason; // how the refusal begins; nullptr: taken
    };
    // x = 900 and y = height start beyond the body; w = width and h = 2 * height end beyond it
    // from Title's loaded place. The last case puts the right edge exactly on the margin.
    const QList<Case> cases{
        {"x", 900, "The element would reach"},    {"w", width, "The element would reach"},
        {"y", height, "The element would reach"}, {"h", 2 * height, "The element would reach"},
        {"x", width - before.width(), nullptr}, // touching the right margin is inside
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        while (m_designer->document().canUndo())
            m_designer->undo();
        m_prompter.clear();
        m_designer->select(titleAt);
        auto *box = editor<QDoubleSpinBox>(c.editor);
        ASSERT_NE(box, nullptr);
        box->setValue(c.value);
        if (c.reason) {
            // A refusal leaves the rectangle as loaded and sets the spin box back to its previous
            // value.
            EXPECT_EQ(title().rect, before);
            ASSERT_EQ(m_prompter.texts().size(), 1);
            EXPECT_TRUE(m_prompter.texts()[0].startsWith(QLatin1String(c.reason))) << qPrintable(m_prompter.texts()[0]);
            EXPECT_DOUBLE_EQ(box->value(), c.editor == std::string("x")   ? before.x()
                                           : c.editor == std::string("y") ? before.y()
                                           : c.editor == std::string("w") ? before.width()
                                                                          : before.height());
        } else {
            EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('\n')));
            // The accepted case moves the right edge exactly to the body width.
            EXPECT_DOUBLE_EQ(title().rect.right(), width);
        }
    }
    // A line's end beyond the right margin too.
    const int detail = bandIndex(BandKind::Detail);
    m_designer->select({detail, -1});
    // The new line becomes the selection, so the x2 editor below belongs to it.
    m_designer->addElement(ElementKind::Line);
    m_prompter.clear();
    editor<QDoubleSpinBox>("x2")->setValue(width + 1);
    EXPECT_EQ(m_prompter.texts().size(), 1);
    // The refused end point keeps the new line's value of 40.
    EXPECT_EQ(current().detail->elements.last().p2.x(), 40);
}

TEST_F(TemplateDesignerWindow, ThePropertyPanelFitsASmallScreen)
{
    // On a screen of 1366 x 768 the window is at most that large, and every editor of the panel
    // shows whole, from the label to "Apply text".
    m_designer->resize(1366 - 16, 768 - 48);
    m_designer->select(find(QStringLiteral("Title")));
    // Lets the layout settle after the resize and selection before positions are measured.
    QApplication::processEvents();
    // The panel is expected to sit two levels below a scroll area. Positions are measured against
    // its viewport, the part that is actually shown.
    auto *scroll = qobject_cast<QScrollArea *>(m_designer->properties()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const QWidget *viewport = scroll->viewport();
    int checked = 0;
    for (const QWidget *w : m_designer->properties()->findChildren<QWidget *>()) {
        // Only visible widgets that have an object name, the editors and their labels, are
        // checked.
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        // Each widget's rectangle in viewport coordinates must start at or after 0 and end within
        // the viewport width, meaning it is not cut off sideways.
        const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
        EXPECT_GE(r.left(), 0) << qPrintable(w->objectName());
        EXPECT_LE(r.right(), viewport->width()) << qPrintable(w->objectName());
        ++checked;
    }
    // Requires more than 15 checked widgets, so the loop cannot pass by checking almost nothing.
    EXPECT_GT(checked, 15);
    EXPECT_NE(m_designer->properties()->findChild<QPushButton *>(QStringLiteral("applyText")), nullptr);
    EXPECT_LE(m_designer->width(), 1366);
    // A screenshot is saved only when HR_SCREENSHOT_DIR is set and not empty.
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        m_designer->grab().save(dir + QStringLiteral("/TemplateDesigner-1366.png"));
}
