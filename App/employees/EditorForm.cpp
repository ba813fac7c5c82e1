/*
 * Gives the employee editors their common parts. Frame owns a modal dialog with a tab widget:
 * pages are added with addPage, then addButtons lays the tabs out above the Save and Cancel row.
 * That last step installs the window's layout, so it comes after the pages and only once. dateBox
 * and noteBox set up boxes in one call. OwnerPicker pairs a read-only name box with a "#" button
 * and keeps the chosen ID. Its picker is built on the first pick and reused after that.
 */
#include "EditorForm.h"
#include "FrmSelectEmp.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace EditorForm {

Frame::Frame(QWidget *owner, const QString &objectName, const QString &title) : m_window(new QDialog(owner))
{
    m_window->setObjectName(objectName);
    m_window->setWindowTitle(title);
    m_window->setModal(true);
    m_tabs = new QTabWidget(m_window);
}

Frame::~Frame()
{
    // Deleting the window also destroys every child widget, the tabs and pages included.
    delete m_window.data();
}

QWidget *Frame::addPage(const QString &caption)
{
    auto *page = new QWidget(m_tabs);
    m_tabs->addTab(page, caption);
    return page;
}

void Frame::addButtons(QPushButton *save, QPushButton *cancel)
{
    // Enter in a box of the form presses nothing: a record is saved by its button only.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    // Passing the window makes this its layout, with the tabs above the button row.
    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
}

QDateEdit *dateBox(const QString &objectName, QWidget *parent)
{
    auto *date = new QDateEdit(parent);
    date->setObjectName(objectName);
    // Dates show in WallClock's format, and a calendar pops up to pick one.
    date->setDisplayFormat(WallClock::dateFormat());
    date->setCalendarPopup(true);
    return date;
}

QPlainTextEdit *noteBox(const QString &objectName, QWidget *parent, int minimumHeight)
{
    auto *note = new QPlainTextEdit(parent);
    note->setObjectName(objectName);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setMinimumHeight(minimumHeight);
    return note;
}

OwnerPicker::OwnerPicker(const QString &nameObject, const QString &buttonObject, QWidget *parent)
    : m_name(new QLineEdit(parent)), m_button(new QPushButton(QStringLiteral("#"), parent))
{
    m_name->setObjectName(nameObject);
    m_name->setReadOnly(true);
    m_button->setObjectName(buttonObject);
    m_button->setFixedWidth(32);
    // Never the form's default: Enter in another box must not open the picker.
    m_button->setAutoDefault(false);
}

QHBoxLayout *OwnerPicker::row() const
{
    auto *row = new QHBoxLayout;
    row->addWidget(m_name, 1);
    row->addWidget(m_button);
    return row;
}

void OwnerPicker::set(int id, const QString &name)
{
    // The ID is kept apart from the shown name, which is only display text.
    m_id = id;
    m_name->setText(name);
}

void OwnerPicker::pick(QWidget *dialog)
{
    // Built once per OwnerPicker, so the connection exists once; later picks reuse the same
    // picker. With m_name as context, the connection ends when the name box is destroyed.
    if (!m_picker) {
        m_picker = new FrmSelectEmp(dialog);
        QObject::connect(m_picker, &FrmSelectEmp::SelectComplete, m_name, [this](int id, const QString &name) { set(id, name); });
    }
    m_picker->ShowDialog();
}

} // namespace EditorForm
