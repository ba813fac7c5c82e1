#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QString>

// The bonus and premium editors' shared frame: a modal dialog belonging to the owner, with one
// tab of label and control rows.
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

} // namespace EditorForm
