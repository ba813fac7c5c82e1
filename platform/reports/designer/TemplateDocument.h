#pragma once

#include "Report.h"
#include "Template.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace Reports {

// What the designer has chosen: a band (its place in Template::bands()) and one of its
// elements, or the band itself (element -1). band -1: nothing.
struct DesignerSelection {
    int band = -1;
    int element = -1;
    bool operator==(const DesignerSelection &) const = default;
    bool isElement() const { return band >= 0 && element >= 0; }
};

// The template under the designer's hands: every change keeps a snapshot of the template before
// it, so undo and redo step through whole templates; the template last saved tells whether
// there are changes. Knows nothing of windows.
class TemplateDocument : public QObject {
    Q_OBJECT
public:
    // path: where the template is saved (empty: it has no file yet); baseDir: where its
    // pictures named by file are read from.
    TemplateDocument(Template t, QString path, QString baseDir, QObject *parent = nullptr);

    const Template &current() const { return m_current; }
    QString path() const { return m_path; }
    QString baseDir() const { return m_baseDir; }
    bool isModified() const { return !(m_current == m_saved); }

    // A change: the template as it was goes to the undo list (and the redo list is emptied).
    // False when the edit changed nothing (and no undo step was kept).
    bool change(const std::function<void(Template &)> &edit);
    // A further step of the change just made (a drag goes on): no new undo step.
    bool amend(const std::function<void(Template &)> &edit);
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    bool undo();
    bool redo();

    // Writes the template to path (a temporary file, then renamed over it); on failure the
    // edits stay and error says why. Over the file the template came from only the changes are
    // written: what was not touched keeps its text, attribute order and comments.
    bool save(QString *error);
    bool saveAs(const QString &path, QString *error);

    // The band at a place of Template::bands(), its caption in the designer, an element.
    static Band *band(Template &t, int index);
    static const Band *band(const Template &t, int index);
    static const Element *element(const Template &t, const DesignerSelection &s);
    static Element *element(Template &t, const DesignerSelection &s);
    // The group whose header or footer a band is, or -1.
    static int groupOf(const Template &t, int bandIndex);
    static QString bandCaption(const Template &t, int index);
    static QString elementCaption(const Element &e);
    // The width and the height of the page between its margins, in millimetres.
    static double bodyWidth(const Template &t);
    static double bodyHeight(const Template &t);
    // Why an element lies outside the page between the margins (it may touch the edges); empty
    // when it lies inside.
    static QString outsidePage(const Template &t, const Element &e);

    // A new element of a kind with a sensible size, placed at the band's top left corner.
    static Element newElement(const Template &t, ElementKind kind);
    // Moves an element by dx, dy millimetres, keeping its top left corner inside its band.
    static void moveElement(Element &e, const Band &b, double bodyWidth, double dx, double dy);
    // The rows of the preview: count rows in which every field the template reads holds its name.
    static DataSet sampleRows(const Template &t, int count = 3);

signals:
    void changed();

private:
    Template m_current, m_saved;
    QByteArray m_savedXml; // the file as last read or written
    QList<Template> m_undo, m_redo;
    QString m_path, m_baseDir;
};

} // namespace Reports
