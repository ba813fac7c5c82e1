/*
 * Builds the property panel for whatever the designer has chosen: an element, a band with its
 * group, or the report. rebuild() empties the form and adds rows by kind, noting it in
 * m_builtKind: the element's kind, -1 for a band, -2 for the report. Each row pairs an editor with
 * a load closure in m_loads, which copies the document's value in with signals blocked, and a
 * Setter that apply() runs inside one m_doc.change(). A refusing setter has the template restored
 * and its reason shown. refresh() rebuilds only when the kind of form changes, otherwise it
 * reloads every row in place.
 */
#include "DesignerProperties.h"
#include "FailureLog.h"
#include "Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace Reports {

namespace {

const QString kTitle = QStringLiteral("Template designer");

// A 14 px icon of the colour inside a dark grey frame; an invalid colour, meaning none, is drawn
// white with a diagonal stroke.
QIcon swatch(const QColor &c)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    if (c.isValid()) {
        p.setBrush(c);
    } else {
        p.setBrush(Qt::white);
    }
    p.drawRect(0, 0, 13, 13);
    if (!c.isValid())
        p.drawLine(0, 13, 13, 0);
    return QIcon(pm);
}

// Counts the parts that are not literal text and, through at, gives the index of the last of them:
// parts Literal, Field, Literal give 1 with at = 1. Callers use at only when the count is 1.
int placeholderCount(const Element &e, int *at = nullptr)
{
    int n = 0;
    for (int i = 0; i < e.parts.size(); ++i)
        if (e.parts[i].kind != TextPart::Kind::Literal) {
            ++n;
            if (at)
                *at = i;
        }
    return n;
}

// Horizontal half of an alignment as the choice's item, tested in the order center, right,
// justify; anything else, including no horizontal flag, reads as left.
QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if ((a & Qt::AlignJustify) == Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// Vertical half: top, then bottom, and anything else, AlignVCenter or none, reads as middle.
QString valignName(Qt::Alignment a)
{
    if (a & Qt::AlignTop)
        return QStringLiteral("top");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

// The inverse of the two names: ("right", "top") gives AlignRight | AlignTop, and unknown names
// fall back to left and vertical centre.
Qt::Alignment alignOf(const QString &h, const QString &v)
{
    Qt::Alignment a = h == QLatin1String("center")    ? Qt::AlignHCenter
                      : h == QLatin1String("right")   ? Qt::AlignRight
                      : h == QLatin1String("justify") ? Qt::AlignJustify
                                                      : Qt::AlignLeft;
    a |= v == QLatin1String("top") ? Qt::AlignTop : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

QString styleName(Qt::PenStyle s)
{
    return s == Qt::DashLine ? QStringLiteral("dash") : s == Qt::DotLine ? QStringLiteral("dot") : QStringLiteral("solid");
}

// Unknown names read as a solid line, as styleName writes every style other than dash and dot as
// solid.
Qt::PenStyle styleOf(const QString &s)
{
    return s == QLatin1String("dash") ? Qt::DashLine : s == QLatin1String("dot") ? Qt::DotLine : Qt::SolidLine;
}

} // namespace

// The form is built at once, for whatever the initial selection finds in the document.
DesignerProperties::DesignerProperties(TemplateDocument &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("Properties"));
    auto *outer = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A narrow panel puts a long label above its field rather than cutting either.
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    outer->addLayout(m_form);
    outer->addStretch(1); // the rows keep their height; the room left stays below them
    rebuild();
}

// Returns early for the same selection, except while the report form is shown, which is rebuilt
// even then.
void DesignerProperties::setSelection(const DesignerSelection &s)
{
    if (s == m_selection && m_builtKind != -2)
        return;
    applyText(); // a text being typed belongs to the element it was typed for
    m_selection = s;
    rebuild();
}

// The kind is worked out as in rebuild(); if the form already fits it, the editors stay and only
// reload, so they are not destroyed after each apply().
void DesignerProperties::refresh()
{
    const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
    const int kind = e ? int(e->kind) : (TemplateDocument::band(m_doc.current(), m_selection.band) ? -1 : -2);
    if (kind != m_builtKind) {
        rebuild();
        return;
    }
    for (const auto &load : m_loads)
        load();
}

// Runs before every rebuild. The loads go first so none can reach an editor on its way out, the
// text box loses this filter, and the remembered editors are cleared.
void DesignerProperties::clearForm()
{
    m_loads.clear();
    if (m_text)
        m_text->removeEventFilter(this);
    m_text = nullptr;
    m_lastLine = nullptr;
    // The editors go later: the one whose signal led here may still be on the stack.
    while (m_form->rowCount() > 0) {
        // The layout items are deleted here but not their widgets; each widget is hidden, stripped
        // of its object names and left to deleteLater, so a lookup by name finds only the new
        // form.
        const QFormLayout::TakeRowResult row = m_form->takeRow(0);
        for (QLayoutItem *item : {row.labelItem, row.fieldItem}) {
            if (!item)
                continue;
            if (QWidget *w = item->widget()) {
                w->hide();
                for (QWidget *child : w->findChildren<QWidget *>())
                    child->setObjectName(QString());
                w->setObjectName(QString());
                w->deleteLater();
            }
            delete item;
        }
    }
}

// Chooses the form from the selection: an element that exists, else a band that exists, else the
// report; the builders fill m_loads and the loads then show the current values.
void DesignerProperties::rebuild()
{
    clearForm();
    const Template &t = m_doc.current();
    if (const Element *e = TemplateDocument::element(t, m_selection)) {
        m_builtKind = int(e->kind);
        buildElement(*e);
    } else if (TemplateDocument::band(t, m_selection.band)) {
        m_builtKind = -1;
        buildBand();
    } else {
        m_builtKind = -2;
        buildReport();
    }
    for (const auto &load : m_loads)
        load();
}

// The setter runs inside one change() on the live template and keeps a copy to return to, so a
// setter that changed part of an element before refusing leaves nothing behind. A refusal is
// logged under "designer" and shown in a message box.
void DesignerProperties::apply(const Setter &set, const QVariant &value)
{
    QString why;
    bool ok = true;
    m_doc.change([&](Template &t) {
        Template before = t;
        ok = set(t, value, &why);
        if (!ok)
            t = before;
    });
    if (!ok) {
        Log::failure(QStringLiteral("designer"), why);
        MsgBox(why, MsgIcon::Exclamation, MsgButtons::Ok, kTitle);
    }
    // The editors show what the template holds now (the old value after a refusal).
    refresh();
}

// Rows and loads are appended together, so m_loads holds one load per row in form order, plus any
// extra load a builder adds.
void DesignerProperties::addRow(const QString &label, QWidget *editor, std::function<void()> load)
{
    m_form->addRow(label, editor);
    m_loads << std::move(load);
}

// Without keyboard tracking, valueChanged comes on Enter, focus loss or a step, not on each digit
// typed, so typing 12.5 is one change. The load blocks the box's signals, or setting the value
// would write it straight back.
void DesignerProperties::addNumber(const char *key, const QString &label, Getter get, Setter set, double min, double max)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(key));
    box->setRange(min, max);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setKeyboardTracking(false);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, set](double v) { apply(set, v); });
    addRow(label, box, [this, box, get] {
        const QSignalBlocker block(box);
        box->setValue(get(m_doc.current()).toDouble());
    });
}

// Same pattern as addNumber: a toggle applies at once and the load sets the box with signals
// blocked.
void DesignerProperties::addCheck(const char *key, const QString &label, Getter get, Setter set)
{
    auto *box = new QCheckBox;
    box->setObjectName(QLatin1String(key));
    connect(box, &QCheckBox::toggled, this, [this, set](bool v) { apply(set, v); });
    addRow(label, box, [this, box, get] {
        const QSignalBlocker block(box);
        box->setChecked(get(m_doc.current()).toBool());
    });
}

// m_lastLine keeps this editor for a builder that needs it after the call. editingFinished comes
// on Enter and on focus loss; the text is applied only if it differs from the document, so leaving
// an unchanged field adds no undo step.
void DesignerProperties::addLine(const char *key, const QString &label, Getter get, Setter set)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(key));
    m_lastLine = edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, set, get] {
        if (edit->text() != get(m_doc.current()).toString())
            apply(set, edit->text());
    });
    addRow(label, edit, [this, edit, get] {
        const QSignalBlocker block(edit);
        edit->setText(get(m_doc.current()).toString());
    });
}

void DesignerProperties::addChoice(const char *key, const QString &label, const QStringList &items, Getter get, Setter set)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(key));
    combo->addItems(items);
    // activated comes only from the user, so setting the text in the load applies nothing; the
    // blocker guards the other signals.
    connect(combo, &QComboBox::activated, this, [this, combo, set](int) { apply(set, combo->currentText()); });
    addRow(label, combo, [this, combo, get] {
        const QSignalBlocker block(combo);
        combo->setCurrentText(get(m_doc.current()).toString());
    });
}

void DesignerProperties::addColor(const char *key, const QString &label, Getter get, Setter set, bool clearable)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(key));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(100);
    h->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, label, get, set] {
        const QColor now = get(m_doc.current()).value<QColor>();
        // The dialog starts from the current colour, or opaque white when there is none; an empty
        // result changes nothing.
        const std::optional<quint32> chosen = prompter().color(label, now.isValid() ? now.rgba() : 0xffffffffu);
        if (chosen)
            apply(set, QColor::fromRgba(*chosen));
    });
    if (clearable) {
        auto *none = new QToolButton;
        none->setObjectName(QLatin1String(key) + QStringLiteral("None"));
        none->setText(QStringLiteral("None"));
        none->setToolTip(QStringLiteral("No colour: transparent"));
        h->addWidget(none);
        // None stores an invalid QColor, which the load shows as none and the tooltip calls
        // transparent.
        connect(none, &QToolButton::clicked, this, [this, set] { apply(set, QColor()); });
    }
    h->addStretch();
    // The button emits nothing when its icon or text change, so this load needs no blocker.
    addRow(label, row, [this, button, get] {
        const QColor c = get(m_doc.current()).value<QColor>();
        button->setIcon(swatch(c));
        button->setText(c.isValid() ? c.name().toUpper() : QStringLiteral("none"));
    });
}

// The element is looked up through m_selection each time the getter runs, so one getter follows
// the selection; without an element it gives an invalid QVariant.
DesignerProperties::Getter DesignerProperties::elementValue(std::function<QVariant(const Element &)> get) const
{
    return [this, get](const Template &t) {
        const Element *e = TemplateDocument::element(t, m_selection);
        return e ? get(*e) : QVariant();
    };
}

// Like elementValue for writing: with no element the setter refuses.
DesignerProperties::Setter
DesignerProperties::elementSetter(std::function<bool(Element &, const QVariant &, QString *)> set) const
{
    return [this, set](Template &t, const QVariant &v, QString *why) {
        Element *e = TemplateDocument::element(t, m_selection);
        return e ? set(*e, v, why) : false;
    };
}

// A field of the element read and written without checks beyond the editor's own range.
#define HR_FIELD(expr, type)                                                                                                     \
    elementValue([](const Element &e) { return QVariant::fromValue(expr); }),                                                    \
        elementSetter([](Element &e, const QVariant &v, QString *) {                                                             \
            expr = v.value<type>();                                                                                              \
            return true;                                                                                                         \
        })

// The geometry setter changes the element first and then asks outsidePage(); a non-empty answer is
// the reason for refusing, and apply() restores the template as it was.
void DesignerProperties::addGeometry(const Element &e)
{
    // A place or a size that puts the element outside the page is refused with the reason.
    auto geometry = [this](std::function<void(Element &, double)> set) -> Setter {
        return [this, set](Template &t, const QVariant &v, QString *why) {
            Element *e = TemplateDocument::element(t, m_selection);
            if (!e)
                return false;
            set(*e, v.toDouble());
            const QString outside = TemplateDocument::outsidePage(t, *e);
            if (!outside.isEmpty()) {
                *why = outside;
                return false;
            }
            return true;
        };
    };
    // A line is edited by its two endpoints; each change recomputes rect as their normalized box,
    // so rect and endpoints agree: p1 = (50, 10) and p2 = (20, 10) give a rect at (20, 10), 30
    // wide and 0 high.
    if (e.kind == ElementKind::Line) {
        auto point = [this, geometry](const char *key, const QString &label, bool first, bool xAxis) {
            addNumber(key, label, elementValue([first, xAxis](const Element &e) {
                          const QPointF p = first ? e.p1 : e.p2;
                          return xAxis ? p.x() : p.y();
                      }),
                      geometry([first, xAxis](Element &e, double v) {
                          QPointF &p = first ? e.p1 : e.p2;
                          (xAxis ? p.rx() : p.ry()) = v;
                          e.rect = QRectF(e.p1, e.p2).normalized();
                      }),
                      0, 2000);
        };
        point("x1", QStringLiteral("x1 (mm)"), true, true);
        point("y1", QStringLiteral("y1 (mm)"), true, false);
        point("x2", QStringLiteral("x2 (mm)"), false, true);
        point("y2", QStringLiteral("y2 (mm)"), false, false);
        return;
    }
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top left corner.
    addNumber("x", QStringLiteral("x (mm)"), elementValue([](const Element &e) { return e.rect.x(); }),
              geometry([](Element &e, double v) { e.rect.moveLeft(v); }), 0, 2000);
    addNumber("y", QStringLiteral("y (mm)"), elementValue([](const Element &e) { return e.rect.y(); }),
              geometry([](Element &e, double v) { e.rect.moveTop(v); }), 0, 2000);
    addNumber("w", QStringLiteral("w (mm)"), elementValue([](const Element &e) { return e.rect.width(); }),
              geometry([](Element &e, double v) { e.rect.setWidth(v); }), 0, 2000);
    addNumber("h", QStringLiteral("h (mm)"), elementValue([](const Element &e) { return e.rect.height(); }),
              geometry([](Element &e, double v) { e.rect.setHeight(v); }), 0, 2000);
}

void DesignerProperties::buildElement(const Element &el)
{
    // The name is trimmed; an empty name is allowed, and a name held by another element is
    // refused, while the element keeping its own name passes.
    addLine("name", QStringLiteral("Name"), elementValue([](const Element &e) { return e.name; }),
            [this](Template &t, const QVariant &v, QString *why) {
                const QString name = v.toString().trimmed();
                Element *e = TemplateDocument::element(t, m_selection);
                if (!e)
                    return false;
                const Element *other = name.isEmpty() ? nullptr : t.findElement(name);
                if (other && other != e) {
                    *why = QStringLiteral("Another element is already named \"%1\".").arg(name);
                    return false;
                }
                e->name = name;
                return true;
            });
    addGeometry(el);
    // Rows after the name and geometry depend on the kind; refresh() rebuilds when the kind
    // changes, so each kind only sees its own rows.
    switch (el.kind) {
    case ElementKind::Text:
        addText();
        addFont();
        addNumber("size", QStringLiteral("Size (pt)"), HR_FIELD(e.fontSize, double), 1, 200);
        addCheck("bold", QStringLiteral("Bold"), HR_FIELD(e.bold, bool));
        addCheck("italic", QStringLiteral("Italic"), HR_FIELD(e.italic, bool));
        addCheck("underline", QStringLiteral("Underline"), HR_FIELD(e.underline, bool));
        addChoice("align", QStringLiteral("Alignment"),
                  {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("justify")},
                  elementValue([](const Element &e) { return alignName(e.align); }),
                  elementSetter([](Element &e, const QVariant &v, QString *) {
                      // Each choice sets its half of the alignment and keeps the other: choosing
                      // right on a top aligned text gives AlignRight | AlignTop.
                      e.align = alignOf(v.toString(), valignName(e.align));
                      return true;
                  }));
        addChoice("valign", QStringLiteral("Vertical"),
                  {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")},
                  elementValue([](const Element &e) { return valignName(e.align); }),
                  elementSetter([](Element &e, const QVariant &v, QString *) {
                      e.align = alignOf(alignName(e.align), v.toString());
                      return true;
                  }));
        addCheck("wrap", QStringLiteral("Wrap"), HR_FIELD(e.wrap, bool));
        addCheck("grow", QStringLiteral("Grow"), HR_FIELD(e.grow, bool));
        addCheck("hideZero", QStringLiteral("Hide zero"), HR_FIELD(e.hideZero, bool));
        addColor("color", QStringLiteral("Colour"), HR_FIELD(e.color, QColor), false);
        addColor("fill", QStringLiteral("Fill"), HR_FIELD(e.fill, QColor), true);
        addBorders();
        addColor("borderColor", QStringLiteral("Border colour"), HR_FIELD(e.borderColor, QColor), false);
        addNumber("lineWidth", QStringLiteral("Border width (mm)"), HR_FIELD(e.lineWidth, double), 0, 10);
        break;
    case ElementKind::Line:
    case ElementKind::Box:
        addNumber("lineWidth", QStringLiteral("Width (mm)"), HR_FIELD(e.lineWidth, double), 0, 10);
        addColor("color", QStringLiteral("Colour"), HR_FIELD(e.color, QColor), false);
        addChoice("style", QStringLiteral("Style"), {QStringLiteral("solid"), QStringLiteral("dash"), QStringLiteral("dot")},
                  elementValue([](const Element &e) { return styleName(e.lineStyle); }),
                  elementSetter([](Element &e, const QVariant &v, QString *) {
                      e.lineStyle = styleOf(v.toString());
                      return true;
                  }));
        if (el.kind == ElementKind::Box) {
            addColor("fill", QStringLiteral("Fill"), HR_FIELD(e.fill, QColor), true);
            addNumber("radius", QStringLiteral("Corner radius (mm)"), HR_FIELD(e.radius, double), 0, 100);
        }
        break;
    case ElementKind::Picture:
        addLine("file", QStringLiteral("File"), elementValue([](const Element &e) { return e.file; }),
                [this](Template &t, const QVariant &v, QString *why) {
                    Element *e = TemplateDocument::element(t, m_selection);
                    const QString file = v.toString().trimmed();
                    if (!e)
                        return false;
                    // QFileInfo's fileName equals the text only when it holds no folder:
                    // "img/logo.png" gives "logo.png" and is refused.
                    if (file != QFileInfo(file).fileName()) {
                        *why = QStringLiteral("A picture file is named without a folder: it lies beside the template.");
                        return false;
                    }
                    QImage img;
                    // The picture is loaded from the template's folder to check it can be read; an
                    // empty name skips the load and is allowed.
                    if (!file.isEmpty() && !img.load(QDir(m_doc.baseDir()).filePath(file))) {
                        *why = QStringLiteral("The picture \"%1\" cannot be read from %2.")
                                   .arg(file, QDir::toNativeSeparators(m_doc.baseDir()));
                        return false;
                    }
                    e->file = file;
                    // A named file replaces the image with the loaded one; an empty name clears an
                    // image that is there, as img is still null.
                    if (!file.isEmpty() || !e->image.isNull())
                        e->image = img;
                    return true;
                });
        addLine("field", QStringLiteral("Field"), HR_FIELD(e.field, QString));
        addCheck("keepAspect", QStringLiteral("Keep aspect"), HR_FIELD(e.keepAspect, bool));
        addBorders();
        addColor("borderColor", QStringLiteral("Border colour"), HR_FIELD(e.borderColor, QColor), false);
        break;
    case ElementKind::BarChart:
        addLine("category", QStringLiteral("Category field"), elementValue([](const Element &e) { return e.category; }),
                elementSetter([](Element &e, const QVariant &v, QString *why) {
                    // The category is required and stored trimmed; the value field may be left
                    // empty.
                    if (v.toString().trimmed().isEmpty()) {
                        *why = QStringLiteral("A bar chart needs a category field.");
                        return false;
                    }
                    e.category = v.toString().trimmed();
                    return true;
                }));
        addLine("value", QStringLiteral("Value field"), HR_FIELD(e.value, QString));
        addChoice("aggregate", QStringLiteral("Aggregate"),
                  {QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("avg")}, HR_FIELD(e.aggregate, QString));
        addLine("title", QStringLiteral("Title"), HR_FIELD(e.title, QString));
        addLine("format", QStringLiteral("Format"), HR_FIELD(e.format, QString));
        addNumber("size", QStringLiteral("Size (pt)"), HR_FIELD(e.fontSize, double), 1, 72);
        addColor("barColor", QStringLiteral("Bar colour"), HR_FIELD(e.barColor, QColor), false);
        addColor("color", QStringLiteral("Colour"), HR_FIELD(e.color, QColor), false);
        addColor("fill", QStringLiteral("Fill"), HR_FIELD(e.fill, QColor), true);
        break;
    }
}

// The text is edited in a box four lines high and reaches the element through applyText(), on the
// Apply button or when the box loses focus. Tab moves focus instead of being typed, so leaving the
// box by Tab applies the text.
void DesignerProperties::addText()
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 4 + 12);
    m_text->installEventFilter(this);
    v->addWidget(m_text);
    auto *applyButton = new QPushButton(QStringLiteral("Apply text"));
    applyButton->setObjectName(QStringLiteral("applyText"));
    // The panel's button never becomes the designer window's default: Enter in another box of the
    // panel must not apply the text.
    applyButton->setAutoDefault(false);
    v->addWidget(applyButton, 0, Qt::AlignRight);
    connect(applyButton, &QPushButton::clicked, this, &DesignerProperties::applyText);
    QPlainTextEdit *edit = m_text;
    addRow(QStringLiteral("Text"), box, [this, edit] {
        const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
        const QString source = e ? e->source : QString();
        // The box is set only when its text differs from the source, so a reload that finds the
        // same source leaves the box and its cursor untouched.
        if (edit->toPlainText() != source) {
            const QSignalBlocker block(edit);
            edit->setPlainText(source);
        }
    });

    // The format of the text's one placeholder ([BaseSalary|#,##0.00]).
    addLine("format", QStringLiteral("Format"), elementValue([](const Element &e) {
                int at = -1;
                return placeholderCount(e, &at) == 1 ? e.parts[at].format : QString();
            }),
            elementSetter([](Element &e, const QVariant &v, QString *why) {
                int at = -1;
                if (placeholderCount(e, &at) != 1) {
                    *why = QStringLiteral(
                        "A format belongs to a text with one placeholder; write it in the text as [Field|format].");
                    return false;
                }
                // The new format goes into a copy of the parts, which is turned back into source
                // text and parsed again; only if the parse gives the same parts is it kept, so
                // source and parts never disagree.
                QList<TextPart> parts = e.parts;
                parts[at].format = v.toString();
                const QString source = textSource(parts);
                QList<TextPart> back;
                if (!parseText(source, back, why) || back != parts) {
                    *why = QStringLiteral("The format \"%1\" cannot be written in a placeholder.").arg(v.toString());
                    return false;
                }
                e.source = source;
                e.parts = parts;
                return true;
            }));
    // m_lastLine is the format editor addLine just made; this extra load, run after the row's own,
    // enables it only for a text with exactly one placeholder.
    QLineEdit *format = m_lastLine;
    m_loads << [this, format] {
        const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
        if (format && e)
            format->setEnabled(placeholderCount(*e) == 1);
    };
}

// Applies the typed text to the chosen text element. m_applying stops a call that comes while
// apply() is still running, for example from the focus-out filter. Text equal to the source after
// trimming changes nothing, as the source is stored trimmed.
void DesignerProperties::applyText()
{
    if (!m_text || m_applying)
        return;
    const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
    if (!e || e->kind != ElementKind::Text || m_text->toPlainText().trimmed() == e->source)
        return;
    m_applying = true;
    apply(elementSetter([](Element &el, const QVariant &v, QString *why) {
              const QString source = v.toString().trimmed();
              QList<TextPart> parts;
              QString reason;
              // A text that does not parse is refused with the parser's reason, and the element
              // keeps its old source and parts.
              if (!parseText(source, parts, &reason)) {
                  *why = QStringLiteral("The text cannot be used: %1.").arg(reason);
                  return false;
              }
              el.source = source;
              el.parts = parts;
              return true;
          }),
          m_text->toPlainText());
    m_applying = false;
}

// Focus leaving the text box applies it; the event is still passed on, so the box handles its
// focus loss as usual.
bool DesignerProperties::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut)
        applyText();
    return QWidget::eventFilter(watched, event);
}

// The font's family name is stored, not the whole font; the load selects the font of that family.
void DesignerProperties::addFont()
{
    auto *combo = new QFontComboBox;
    combo->setObjectName(QStringLiteral("font"));
    // As wide as the panel, not as the longest font name of the system.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    const Setter set = elementSetter([](Element &e, const QVariant &v, QString *) {
        e.fontFamily = v.toString();
        return true;
    });
    connect(combo, &QFontComboBox::activated, this, [this, combo, set](int) { apply(set, combo->currentFont().family()); });
    addRow(QStringLiteral("Font"), combo, [this, combo] {
        const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
        const QSignalBlocker block(combo);
        if (e)
            combo->setCurrentFont(QFont(e->fontFamily));
    });
}

// Four boxes for left, top, right and bottom, each labelled with its letter. A toggle rebuilds the
// string in LTRB order from the other sides as they are now plus the toggled one: "TB" with L
// turned on becomes "LTB". The load ticks a box when the string holds its letter.
void DesignerProperties::addBorders()
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QList<QCheckBox *> boxes;
    for (const QChar side : QStringLiteral("LTRB")) {
        auto *box = new QCheckBox(QString(side));
        box->setObjectName(QStringLiteral("border") + side);
        box->setToolTip(side == QLatin1Char('L')   ? QStringLiteral("Left")
                        : side == QLatin1Char('T') ? QStringLiteral("Top")
                        : side == QLatin1Char('R') ? QStringLiteral("Right")
                                                   : QStringLiteral("Bottom"));
        h->addWidget(box);
        boxes << box;
        connect(box, &QCheckBox::toggled, this, [this, side](bool on) {
            apply(elementSetter([side, on](Element &e, const QVariant &, QString *) {
                      QString sides;
                      for (const QChar s : QStringLiteral("LTRB"))
                          if (s == side ? on : e.borders.contains(s))
                              sides += s;
                      e.borders = sides;
                      return true;
                  }),
                  QVariant());
        });
    }
    h->addStretch();
    addRow(QStringLiteral("Border"), row, [this, boxes] {
        const Element *e = TemplateDocument::element(m_doc.current(), m_selection);
        for (QCheckBox *b : boxes) {
            const QSignalBlocker block(b);
            b->setChecked(e && e->borders.contains(b->text()));
        }
    });
}

// The band form: height, fill, a stripe for detail bands, first and last page switches for page
// headers and footers, then the group's rows when the band belongs to one. Band getters and
// setters find the band through m_selection, as the element ones do.
void DesignerProperties::buildBand()
{
    auto bandValue = [this](std::function<QVariant(const Band &)> get) -> Getter {
        return [this, get](const Template &t) {
            const Band *b = TemplateDocument::band(t, m_selection.band);
            return b ? get(*b) : QVariant();
        };
    };
    auto bandSetter = [this](std::function<void(Band &, const QVariant &)> set) -> Setter {
        return [this, set](Template &t, const QVariant &v, QString *) {
            Band *b = TemplateDocument::band(t, m_selection.band);
            if (b)
                set(*b, v);
            return b != nullptr;
        };
    };
    const Template &t = m_doc.current();
    // rebuild() builds this form only when the band exists, so band is not null here.
    const Band *band = TemplateDocument::band(t, m_selection.band);
    m_form->addRow(
        new QLabel(QStringLiteral("<b>%1</b>").arg(TemplateDocument::bandCaption(t, m_selection.band).toHtmlEscaped())));
    addNumber("height", QStringLiteral("Height (mm)"), bandValue([](const Band &b) { return b.height; }),
              bandSetter([](Band &b, const QVariant &v) { b.height = v.toDouble(); }), 0, 1000);
    addColor("fill", QStringLiteral("Fill"), bandValue([](const Band &b) { return b.fill; }),
             bandSetter([](Band &b, const QVariant &v) { b.fill = v.value<QColor>(); }), true);
    if (band->kind == BandKind::Detail)
        addColor("stripe", QStringLiteral("Stripe"), bandValue([](const Band &b) { return b.stripe; }),
                 bandSetter([](Band &b, const QVariant &v) { b.stripe = v.value<QColor>(); }), true);
    if (band->kind == BandKind::PageHeader || band->kind == BandKind::PageFooter)
        addCheck("onFirstPage", QStringLiteral("On the first page"), bandValue([](const Band &b) { return b.onFirstPage; }),
                 bandSetter([](Band &b, const QVariant &v) { b.onFirstPage = v.toBool(); }));
    if (band->kind == BandKind::PageFooter)
        addCheck("onLastPage", QStringLiteral("On the last page"), bandValue([](const Band &b) { return b.onLastPage; }),
                 bandSetter([](Band &b, const QVariant &v) { b.onLastPage = v.toBool(); }));

    if (TemplateDocument::groupOf(t, m_selection.band) < 0)
        return;
    auto groupValue = [this](std::function<QVariant(const Group &)> get) -> Getter {
        return [this, get](const Template &t) {
            const int g = TemplateDocument::groupOf(t, m_selection.band);
            return g >= 0 ? get(t.groups[g]) : QVariant();
        };
    };
    auto groupSetter = [this](std::function<bool(Group &, const QVariant &, QString *)> set) -> Setter {
        return [this, set](Template &t, const QVariant &v, QString *why) {
            const int g = TemplateDocument::groupOf(t, m_selection.band);
            // A group setter refuses when the band no longer belongs to a group.
            return g >= 0 && set(t.groups[g], v, why);
        };
    };
    addLine("groupName", QStringLiteral("Group name"), groupValue([](const Group &g) { return g.name; }),
            groupSetter([](Group &g, const QVariant &v, QString *) {
                g.name = v.toString().trimmed();
                return true;
            }));
    addLine("groupKey", QStringLiteral("Group key"), groupValue([](const Group &g) { return g.key; }),
            groupSetter([](Group &g, const QVariant &v, QString *why) {
                const QString key = v.toString().trimmed();
                if (key.isEmpty()) {
                    *why = QStringLiteral("A group needs a key field.");
                    return false;
                }
                g.key = key;
                return true;
            }));
    addCheck("repeatHeader", QStringLiteral("Repeat header"), groupValue([](const Group &g) { return g.repeatHeader; }),
             groupSetter([](Group &g, const QVariant &v, QString *) {
                 g.repeatHeader = v.toBool();
                 return true;
             }));
    addCheck("newPage", QStringLiteral("New page"), groupValue([](const Group &g) { return g.newPage; }),
             groupSetter([](Group &g, const QVariant &v, QString *) {
                 g.newPage = v.toBool();
                 return true;
             }));
}

// The report form: the title, and the print order when the template has data.
void DesignerProperties::buildReport()
{
    m_form->addRow(new QLabel(QStringLiteral("<b>Report</b>")));
    addLine(
        "title", QStringLiteral("Title"), [](const Template &t) { return t.title; },
        [](Template &t, const QVariant &v, QString *) {
            t.title = v.toString().trimmed();
            return true;
        });
    if (!m_doc.current().dataNames.isEmpty())
        addLine(
            "sort", QStringLiteral("Print order"), [](const Template &t) { return t.dataSorts.value(0); },
            [](Template &t, const QVariant &v, QString *) {
                // Print order shows and edits the first entry of dataSorts, with runs of spaces
                // collapsed; with no entry the load shows empty text.
                if (!t.dataSorts.isEmpty())
                    t.dataSorts[0] = v.toString().simplified();
                return true;
            });
    m_form->addRow(new QLabel(QStringLiteral("Choose an element on the page or in the tree to edit it.")));
}

} // namespace Reports
