/*
 * Shows a report template for editing in a dialog with a toolbar, a tree of bands and elements, a
 * zoomable page view and a property panel. Every edit goes through TemplateDocument::change, and
 * its changed signal runs onChanged, which refreshes the view, tree and properties, the
 * Undo/Redo/Remove states and the title. The current selection is held in m_selection and pushed
 * to all three views by select(), with m_syncing stopping the signals those views emit from
 * re-entering it. Save writes the document and only then hands the template back to the Report;
 * closing asks to save unsaved work.
 */
#include "TemplateDesigner.h"
#include "DesignerPageView.h"
#include "DesignerProperties.h"
#include "Engine.h"
#include "FailureLog.h"
#include "Prompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace Reports {

namespace {

const QString kTitle = QStringLiteral("Template designer");

// The company logo beside the template, as the report runner puts it into Picture1.
QImage logoBeside(const QString &folder)
{
    // A new template has no path and so no base folder, which gives a null image.
    if (folder.isEmpty())
        return {};
    // The file name is matched without regard to case; the first match in the listing is loaded,
    // and with no match the image stays null.
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &n : names)
        if (n.compare(QLatin1String("LOGO.JPG"), Qt::CaseInsensitive) == 0)
            return QImage(QDir(folder).filePath(n));
    return {};
}

} // namespace

TemplateDesigner::TemplateDesigner(Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("TemplateDesigner"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    const QString path = report.fileName();
    // The base folder is the absolute folder of the template file, or empty for a template with no
    // path.
    m_doc =
        new TemplateDocument(report.reportTemplate(), path, path.isEmpty() ? QString() : QFileInfo(path).absolutePath(), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    // The helper captures the toolbar by reference, so it is used only while the constructor runs;
    // a tooltip names the shortcut only when a key is given.
    auto action = [&](const char *name, const QString &text, const char *icon, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_save = action("actSave", QStringLiteral("Save"), "document-save", QKeySequence::Save, [this] { save(); });
    bar->addSeparator();
    m_undo = action("actUndo", QStringLiteral("Undo"), "edit-undo", QKeySequence::Undo, [this] { undo(); });
    m_redo = action("actRedo", QStringLiteral("Redo"), "edit-redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redo(); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Add: ")));
    action("actText", QStringLiteral("Text"), "insert-text", {}, [this] { addElement(ElementKind::Text); });
    action("actLine", QStringLiteral("Line"), "", {}, [this] { addElement(ElementKind::Line); });
    action("actBox", QStringLiteral("Box"), "", {}, [this] { addElement(ElementKind::Box); });
    action("actPicture", QStringLiteral("Picture"), "insert-image", {}, [this] { addElement(ElementKind::Picture); });
    action("actChart", QStringLiteral("Bar chart"), "", {}, [this] { addElement(ElementKind::BarChart); });
    m_remove = action("actDelete", QStringLiteral("Remove"), "edit-delete", {}, [this] { removeSelected(); });
    bar->addSeparator();
    action("actPreview", QStringLiteral("Preview"), "document-print-preview", QKeySequence(Qt::Key_F5), [this] { preview(); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Zoom: ")));
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // Each entry carries its scale as data, e.g. "125%" carries 1.25, which the activated handler
    // passes to the page view.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 2 is 100%.
    m_zoom->setCurrentIndex(2);
    bar->addWidget(m_zoom);

    auto *split = new QSplitter(Qt::Horizontal);
    layout->addWidget(split, 1);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    split->addWidget(m_tree);

    m_view = new DesignerPageView(*m_doc);
    auto *pageScroll = new QScrollArea;
    pageScroll->setWidget(m_view);
    // The page view keeps the size its zoom gives it, and the scroll area scrolls over it rather
    // than squeezing it.
    pageScroll->setWidgetResizable(false);
    pageScroll->setBackgroundRole(QPalette::Dark);
    split->addWidget(pageScroll);

    m_props = new DesignerProperties(*m_doc);
    auto *propScroll = new QScrollArea;
    propScroll->setWidget(m_props);
    propScroll->setWidgetResizable(true);
    // The panel is never cut at its right edge: it scrolls only up and down, and is at least as
    // wide as its narrowest form.
    propScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // For example, a form hint of 280 plus a 16-pixel scroll bar and two 1-pixel frames gives 298,
    // so the floor of 300 is used.
    propScroll->setMinimumWidth(std::max(300, m_props->minimumSizeHint().width() +
                                                  propScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                                  2 * propScroll->frameWidth()));
    split->addWidget(propScroll);
    // Only the page column grows when the dialog is resized; the tree and the panel keep their
    // widths.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({260, 900, 320});

    connect(m_doc, &TemplateDocument::changed, this, &TemplateDesigner::onChanged);
    connect(m_view, &DesignerPageView::selectionChanged, this, &TemplateDesigner::select);
    connect(m_view, &DesignerPageView::removeRequested, this, &TemplateDesigner::removeSelected);
    // Each row holds its band index in UserRole and its element index in UserRole + 1 (-1 for a
    // band row). Rows made current by select() or rebuildTree() are ignored through m_syncing.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && !m_syncing)
            select({item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt()});
    });
    // activated fires only for a choice by the user, not for the setCurrentIndex above.
    connect(m_zoom, &QComboBox::activated, this, [this](int i) { m_view->setZoom(m_zoom->itemData(i).toDouble()); });

    // The tree and the page are filled first, so that onChanged can read the view's selection and
    // set the action states and the title.
    rebuildTree();
    m_view->refresh();
    onChanged();
    // As large as suits the page, but never larger than the screen (1366 x 768 included).
    QSize size(1500, 900);
    // On a screen whose available area is 1366 x 768, the dialog is 1350 x 720.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

TemplateDesigner::~TemplateDesigner() = default;

void TemplateDesigner::select(const DesignerSelection &s)
{
    // Setting the selection in the view, the panel and the tree can signal back here; the guard
    // ends that loop.
    if (m_syncing)
        return;
    m_syncing = true;
    m_selection = s;
    m_view->setSelection(s);
    m_props->setSelection(s);
    // A band row holds element -1, so a band selection {b, -1} finds the band's own row.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == s.band && (*it)->data(0, Qt::UserRole + 1).toInt() == s.element) {
            m_tree->setCurrentItem(*it);
            break;
        }
    }
    // No row stands for the report itself, so a report selection leaves the tree with no current
    // row.
    if (s.band < 0)
        m_tree->setCurrentItem(nullptr);
    m_remove->setEnabled(s.isElement());
    m_syncing = false;
}

void TemplateDesigner::rebuildTree()
{
    // The earlier value is restored at the end, so a caller that is already syncing stays guarded.
    const bool was = m_syncing;
    m_syncing = true;
    m_tree->clear();
    const Template &t = m_doc->current();
    const QList<const Band *> bands = t.bands();
    for (int i = 0; i < bands.size(); ++i) {
        auto *top = new QTreeWidgetItem(m_tree, {TemplateDocument::bandCaption(t, i)});
        top->setData(0, Qt::UserRole, i);
        top->setData(0, Qt::UserRole + 1, -1);
        QFont f = top->font(0);
        f.setBold(true);
        top->setFont(0, f);
        for (int k = 0; k < bands[i]->elements.size(); ++k) {
            auto *item = new QTreeWidgetItem(top, {TemplateDocument::elementCaption(bands[i]->elements[k])});
            item->setData(0, Qt::UserRole, i);
            item->setData(0, Qt::UserRole + 1, k);
            item->setToolTip(0, item->text(0));
        }
    }
    m_tree->expandAll();
    // The rebuilt rows are new items, so the row of the kept selection is made current again.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == m_selection.band &&
            (*it)->data(0, Qt::UserRole + 1).toInt() == m_selection.element)
            m_tree->setCurrentItem(*it);
    m_syncing = was;
}

void TemplateDesigner::onChanged()
{
    // The selection is read back from the view afterwards, so that tree and panel follow any
    // narrowing.
    m_view->refresh(); // may narrow the selection, which comes back through select()
    DesignerSelection s = m_view->selection();
    m_selection = s;
    rebuildTree();
    m_props->setSelection(s);
    m_props->refresh();
    m_undo->setEnabled(m_doc->canUndo());
    m_redo->setEnabled(m_doc->canRedo());
    m_remove->setEnabled(s.isElement());
    updateTitle();
}

void TemplateDesigner::updateTitle()
{
    // The file with its folder, so that the operator sees which copy of the template Save writes.
    const QFileInfo file(m_doc->path());
    const QString name = m_doc->path().isEmpty()
                             ? QStringLiteral("(new template)")
                             : QStringLiteral("%1 (%2)").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
    setWindowTitle(QStringLiteral("%1 - %2%3").arg(kTitle, name, m_doc->isModified() ? QStringLiteral(" *") : QString()));
}

bool TemplateDesigner::save()
{
    // The text being edited is applied first, so the file written includes it.
    m_props->applyText();
    QString path = m_doc->path();
    if (path.isEmpty()) {
        path = prompter().saveFileName(QStringLiteral("Save the template"), QString(), QStringLiteral("Templates (*.fr3 *.fr4)"));
        // Cancelling the file dialog saves nothing.
        if (path.isEmpty())
            return false;
    }
    QString error;
    // On failure the document keeps its changes and the Report keeps its old template.
    if (!m_doc->saveAs(path, &error)) {
        Log::failure(QStringLiteral("designer"), QStringLiteral("the template cannot be saved: %1").arg(error));
        MsgBox(QStringLiteral("The template cannot be saved; your changes are kept.\n\n%1").arg(error), MsgIcon::Critical,
               MsgButtons::Ok, kTitle);
        return false;
    }
    // The Report receives the edited template only after the file has been written.
    m_report.setTemplate(m_doc->current());
    updateTitle();
    return true;
}

void TemplateDesigner::undo()
{
    // The pending text is applied first, so undo acts on a document that already includes it.
    m_props->applyText();
    m_doc->undo();
}

void TemplateDesigner::redo()
{
    m_doc->redo();
}

void TemplateDesigner::addElement(ElementKind kind)
{
    const Template &t = m_doc->current();
    int band = m_selection.band;
    // With no valid band chosen, the last Detail band is used, or band 0 when there is none; e.g.
    // bands Header, Detail, Detail, Footer give band 2.
    if (!TemplateDocument::band(t, band)) {
        band = 0;
        const QList<const Band *> bands = t.bands();
        for (int i = 0; i < bands.size(); ++i)
            if (bands[i]->kind == BandKind::Detail)
                band = i;
    }
    // This holds only when the template has no bands at all.
    if (!TemplateDocument::band(t, band)) {
        MsgBox(QStringLiteral("The template has no band to put the element in."), MsgIcon::Exclamation, MsgButtons::Ok, kTitle);
        return;
    }
    int index = -1;
    // The new element's index is known only inside the change, and it is selected once the change
    // has been made.
    m_doc->change([&](Template &tt) {
        Band *b = TemplateDocument::band(tt, band);
        b->elements << TemplateDocument::newElement(tt, kind);
        index = int(b->elements.size()) - 1;
    });
    select({band, index});
}

void TemplateDesigner::removeSelected()
{
    // Copied, because select() below overwrites m_selection.
    const DesignerSelection s = m_selection;
    if (!s.isElement())
        return;
    // The band is selected before the removal, so no view keeps an index that is about to vanish.
    select({s.band, -1});
    m_doc->change([s](Template &t) {
        Band *b = TemplateDocument::band(t, s.band);
        // The index is checked against the band as it is inside the change.
        if (b && s.element < b->elements.size())
            b->elements.removeAt(s.element);
    });
}

void TemplateDesigner::preview()
{
    m_props->applyText();
    // Preview runs on a separate Report, so sample data and the logo never reach the edited
    // template. Sample rows are bound only to the first data name.
    Report r;
    r.setTemplate(m_doc->current());
    const Template &t = r.reportTemplate();
    if (!t.dataNames.isEmpty())
        r.setData(t.dataNames.first(), TemplateDocument::sampleRows(t));
    const Element *logo = r.findElement(QStringLiteral("Picture1"));
    // The logo beside the template is used only when Picture1 has no image of its own.
    if (logo && logo->image.isNull())
        r.setPicture(QStringLiteral("Picture1"), logoBeside(m_doc->baseDir()));
    engine().preview(r);
}

void TemplateDesigner::reject()
{
    // This runs for Escape and for closing the window, so unsaved text is counted as a change
    // before the question.
    m_props->applyText();
    if (m_doc->isModified()) {
        const QString name = m_doc->path().isEmpty() ? QStringLiteral("the new template") : QFileInfo(m_doc->path()).fileName();
        switch (MsgBox(QStringLiteral("Save the changes to %1?").arg(name), MsgIcon::Question, MsgButtons::YesNoCancel, kTitle)) {
        case MsgAnswer::Yes:
            // A failed or cancelled save keeps the dialog open.
            if (!save())
                return;
            break;
        case MsgAnswer::No:
            break;
        // Cancel, and any other answer, keeps the dialog open with its changes.
        default:
            return;
        }
    }
    QDialog::reject();
}

void installTemplateDesigner()
{
    // The hook opens the designer for a Report; a Report with no loaded template is refused with a
    // message and a logged failure.
    setDesignerHook([](Report &report) {
        if (!report.isLoaded()) {
            Log::failure(QStringLiteral("designer"), QStringLiteral("no template is loaded"));
            MsgBox(QStringLiteral("The template cannot be opened in the designer: it was not loaded."), MsgIcon::Critical,
                   MsgButtons::Ok, kTitle);
            return;
        }
        // The dialog is modal, lives only for the call, is parented to the active window and opens
        // maximized.
        TemplateDesigner designer(report, QApplication::activeWindow());
        designer.setWindowState(designer.windowState() | Qt::WindowMaximized);
        designer.exec();
    });
}

} // namespace Reports
