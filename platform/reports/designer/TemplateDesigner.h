#pragma once

#include "TemplateDocument.h"

#include <QDialog>

class QAction;
class QComboBox;
class QTreeWidget;

namespace Reports {

class DesignerPageView;
class DesignerProperties;

// The template designer: the page drawn by the engine, the tree of bands and elements, the
// property editor, adding and removing elements, undo and redo, a preview over three sample
// rows, and saving (atomic; a failure says why and keeps the edits). Closing with changes asks
// whether to save them.
class TemplateDesigner : public QDialog {
    Q_OBJECT
public:
    // Edits the report's template; a save also puts the saved template into the report.
    explicit TemplateDesigner(Report &report, QWidget *parent = nullptr);
    ~TemplateDesigner() override;

    TemplateDocument &document() { return *m_doc; }
    DesignerPageView *pageView() const { return m_view; }
    DesignerProperties *properties() const { return m_props; }
    QTreeWidget *tree() const { return m_tree; }
    DesignerSelection selection() const { return m_selection; }
    void select(const DesignerSelection &s);

    // The commands of the toolbar.
    bool save();
    void undo();
    void redo();
    void addElement(ElementKind kind);
    void removeSelected();
    void preview();

    // Esc and the close box: with changes, asks Yes (save, and stay when the save fails), No
    // (close without them) or Cancel (stay).
    void reject() override;

private:
    void onChanged();
    void rebuildTree();
    void updateTitle();

    Report &m_report;
    TemplateDocument *m_doc = nullptr;
    DesignerPageView *m_view = nullptr;
    DesignerProperties *m_props = nullptr;
    QTreeWidget *m_tree = nullptr;
    QComboBox *m_zoom = nullptr;
    QAction *m_undo = nullptr, *m_redo = nullptr, *m_save = nullptr, *m_remove = nullptr;
    DesignerSelection m_selection;
    bool m_syncing = false;
};

// Installs the designer as the report engine's designer (Report::design()); both programs call
// it when they start.
void installTemplateDesigner();

} // namespace Reports
