#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QString>

class FrmSelectEmp;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The shared frame of the small editors of one employee's record (bonus, premium, category
// change, dismissal): a modal dialog belonging to the owner, with one tab of label and control
// rows, Save and Cancel at the bottom right, and the "who ordered it" picker. None of its buttons
// is a default button: Enter in a box presses nothing.
namespace EditorForm {

// Adds a row of a label and a control (or a layout of controls) to the tab's grid.
inline void addRow(QGridLayout *grid, const QString &label, QWidget *control)
{
    const int row = grid->rowCount();
    auto *l = new QLabel(label, control->parentWidget());
    l->setBuddy(control);
    grid->addWidget(l, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(control, row, 1);
}
inline void addRow(QGridLayout *grid, const QString &label, QLayout *controls, QWidget *parent)
{
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, parent), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addLayout(controls, row, 1);
}

// The editor's window: a modal dialog belonging to the owner, made on construction and deleted
// with the frame, unless the owner has deleted it first.
class Frame {
public:
    Frame(QWidget *owner, const QString &objectName, const QString &title);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    QDialog *window() const { return m_window; }
    QTabWidget *tabs() const { return m_tabs; }
    // The one tab that holds the rows.
    QWidget *addPage(const QString &caption);
    // The tabs and, under them, the two buttons pushed to the right: the window's layout.
    void addButtons(QPushButton *save, QPushButton *cancel);

private:
    QPointer<QDialog> m_window;
    QTabWidget *m_tabs = nullptr;
};

// A day in its display form (WallClock::dateFormat) with a calendar to pick it from.
QDateEdit *dateBox(const QString &objectName, QWidget *parent);
// A note of several lines, its scroll bar always shown.
QPlainTextEdit *noteBox(const QString &objectName, QWidget *parent, int minimumHeight);

// "Who ordered it": the chosen employee's name, shown and not typed, with a "#" button that opens
// the employee picker; the ID goes with the name, so that what is saved names the person shown.
class OwnerPicker {
public:
    OwnerPicker(const QString &nameObject, const QString &buttonObject, QWidget *parent);
    OwnerPicker(const OwnerPicker &) = delete;
    OwnerPicker &operator=(const OwnerPicker &) = delete;

    QLineEdit *name() const { return m_name; }
    QPushButton *button() const { return m_button; }
    // The name and the button side by side, for the row.
    QHBoxLayout *row() const;

    int id() const { return m_id; }
    void set(int id, const QString &name);
    void clear() { set(0, QString()); }
    // Opens the picker (made on first use, belonging to the dialog); its choice is set here.
    void pick(QWidget *dialog);

private:
    QLineEdit *m_name;
    QPushButton *m_button;
    QPointer<FrmSelectEmp> m_picker;
    int m_id = 0;
};

} // namespace EditorForm
