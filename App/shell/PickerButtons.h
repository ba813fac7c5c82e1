#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

// The OK and Cancel row at the foot of the shared pickers, pushed to the right. OK is the default
// button; both keep their control names as object names.
inline QHBoxLayout *okCancelRow(QWidget *dialog, QPushButton *&ok, QPushButton *&cancel, const QString &cancelText,
                                const QString &cancelName = QStringLiteral("CmdCancel"))
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(cancelText, dialog);
    cancel->setObjectName(cancelName);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
