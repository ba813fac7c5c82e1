/*
 * Keeps the process-wide choice of prompter and the message-box helper built on it. Three pointers
 * decide who answers: one a test sets, a default a program installs, and a console prompter used
 * when neither is set. MsgBox fills in a missing title before it hands the message to whichever
 * prompter is in force.
 */
#include "Prompter.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Answers for a process that has no dialogs: every text goes to standard error and each question
// gets the answer that goes no further.
class ConsolePrompter final : public Prompter {
public:
    MsgAnswer message(const QString &text, MsgIcon, MsgButtons buttons, const QString &title) override
    {
        // Title and text go out as one line on standard error; the icon is not used.
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // Each button set gets the answer that goes no further, e.g. YesNo gives No and
        // AbortRetryIgnore gives Abort.
        switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        }
        // Reached only by a value outside the enum, which none of the cases handles.
        return MsgAnswer::Cancel;
    }

    std::optional<QString> input(const QString &prompt, const QString &title, const QString &) override
    {
        std::fprintf(stderr, "%s: %s (no answer)\n", qPrintable(title), qPrintable(prompt));
        return std::nullopt;
    }

    std::optional<QString> secretInput(const QString &prompt, const QString &title) override
    {
        // Answers exactly like input, so no secret is ever read from the console.
        return input(prompt, title, QString());
    }

    QString openFileName(const QString &title, const QString &, const QString &) override
    {
        std::fprintf(stderr, "%s: no file chosen\n", qPrintable(title));
        return {};
    }

    QString saveFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        // Refuses in the same way as openFileName: no file is ever chosen.
        return openFileName(title, folder, filter);
    }
};

ConsolePrompter g_consolePrompter;
Prompter *g_defaultPrompter = nullptr;
Prompter *g_prompter = nullptr;
TitleSource g_titleSource = nullptr;

} // namespace

Prompter &prompter()
{
    if (g_prompter)
        return *g_prompter;
    return g_defaultPrompter ? *g_defaultPrompter : g_consolePrompter;
}

void setPrompter(Prompter *p)
{
    g_prompter = p;
}

void setDefaultPrompter(Prompter *p)
{
    g_defaultPrompter = p;
}

void setDefaultMessageTitle(TitleSource source)
{
    g_titleSource = source;
}

MsgAnswer MsgBox(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title)
{
    // Only a null title counts as none given; an empty but non-null title is kept and shown empty.
    QString shownTitle = title;
    if (shownTitle.isNull())
        shownTitle = g_titleSource ? g_titleSource() : QCoreApplication::applicationName();
    return prompter().message(text, icon, buttons, shownTitle);
}
