#pragma once

#include "TemplateDocument.h"

#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;

namespace Reports {

// The property editor of the designer: the settings of the chosen element, band or (with
// nothing chosen) of the report. Each edit is one change of the document; a value the
// template cannot take (a text with a bad placeholder, a name already in use, a group without
// key) is refused with its reason and the old value comes back. Each editor's objectName is
// the property it edits ("x", "text", "format", "fill"...).
class DesignerProperties : public QWidget {
    Q_OBJECT
public:
    DesignerProperties(TemplateDocument &doc, QWidget *parent = nullptr);

    void setSelection(const DesignerSelection &s);
    // The values read again from the document (after a change elsewhere or an undo).
    void refresh();
    // Applies the text being edited (also done by its Apply button and when it loses the focus).
    void applyText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Getter = std::function<QVariant(const Template &)>;
    // Changes the template; false with the reason when the value is refused.
    using Setter = std::function<bool(Template &, const QVariant &, QString *)>;

    void rebuild();
    void clearForm();
    void apply(const Setter &set, const QVariant &value);
    void addRow(const QString &label, QWidget *editor, std::function<void()> load);
    void addNumber(const char *key, const QString &label, Getter get, Setter set, double min, double max);
    void addCheck(const char *key, const QString &label, Getter get, Setter set);
    void addLine(const char *key, const QString &label, Getter get, Setter set);
    void addChoice(const char *key, const QString &label, const QStringList &items, Getter get, Setter set);
    void addColor(const char *key, const QString &label, Getter get, Setter set, bool clearable);
    void addFont();
    void addText();
    void addBorders();

    void buildReport();
    void buildBand();
    void buildElement(const Element &e);
    void addGeometry(const Element &e);

    // Getters and setters of the chosen element's fields.
    Getter elementValue(std::function<QVariant(const Element &)> get) const;
    Setter elementSetter(std::function<bool(Element &, const QVariant &, QString *)> set) const;

    TemplateDocument &m_doc;
    DesignerSelection m_selection;
    int m_builtKind = -2; // the element kind the form was built for (-1 a band, -2 the report)
    QFormLayout *m_form = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_lastLine = nullptr; // the editor addLine made last
    QList<std::function<void()>> m_loads;
    bool m_applying = false;
};

} // namespace Reports
