/*
 * Adapts the Prompter interface to Qt's modal dialogs, each opened over whatever window is active
 * at the moment it is shown. One instance with static storage lives for the whole run, and
 * installQtPrompter hands its address to setDefaultPrompter, so prompter() returns it whenever no
 * test prompter is set. Its file dialogs go through FileDialogs rather than QFileDialog's own
 * static functions, so they keep that module's listing by names alone.
 */
#include "QtPrompter.h"
#include "FileDialogs.h"
#include "Prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

class QtPrompter final : public Prompter {
public:
    MsgAnswer message(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title) override
    {
        // With no active window, activeWindow() gives null and the box opens as a top-level window
        // of its own.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        // Each MsgButtons value becomes its set of standard buttons, e.g. RetryCancel becomes
        // Retry | Cancel.
        QMessageBox::StandardButtons b;
        switch (buttons) {
        case MsgButtons::Ok:
            b = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            b = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            b = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case MsgButtons::RetryCancel:
            b = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        case MsgButtons::AbortRetryIgnore:
            b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
        }
        box.setStandardButtons(b);
        // exec() returns the standard button that closed the box; every result not listed here,
        // Cancel included, is answered as MsgAnswer::Cancel.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Abort:
            return MsgAnswer::Abort;
        case QMessageBox::Ignore:
            return MsgAnswer::Ignore;
        default:
            return MsgAnswer::Cancel;
        }
    }

    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) override
    {
        // ok stays false only on a cancel, so an accepted empty text still comes back as a value
        // rather than as no value.
        bool ok = false;
        const QString v =
            QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultValue, &ok);
        if (!ok)
            return std::nullopt;
        return v;
    }

    std::optional<QString> secretInput(const QString &prompt, const QString &title) override
    {
        bool ok = false;
        // Password mode hides what is typed, and the box always starts empty because secretInput
        // takes no default.
        const QString v = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return v;
    }

    QString openFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        return FileDialogs::openFileName(QApplication::activeWindow(), title, folder, filter);
    }

    QString saveFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        return FileDialogs::saveFileName(QApplication::activeWindow(), title, folder, filter);
    }

    std::optional<quint32> color(const QString &title, quint32 current) override
    {
        // current is 0xAARRGGBB; a cancelled dialog gives an invalid colour, which becomes no
        // value.
        const QColor c = QColorDialog::getColor(QColor::fromRgba(current), QApplication::activeWindow(), title);
        if (!c.isValid())
            return std::nullopt;
        return c.rgba();
    }
};

// Static storage keeps the pointer that installQtPrompter hands out valid until the process ends.
QtPrompter g_qtPrompter;

} // namespace

void installQtPrompter()
{
    // Only the default is replaced, so a prompter that a test set through setPrompter still takes
    // precedence.
    setDefaultPrompter(&g_qtPrompter);
}
