#pragma once

#include <QString>
#include <optional>

// Every message box, question, input box and file dialog of the programs goes through the one
// Prompter, so that tests answer them from a script instead of a real modal dialog.
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgAnswer message(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title) = 0;
    // An input box; no value when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) = 0;
    // An input box whose typing shows no characters (a password); no value when cancelled. A
    // prompter without one answers as a cancel, so that a password is never asked in clear.
    virtual std::optional<QString> secretInput(const QString &prompt, const QString &title)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        return std::nullopt;
    }
    // File dialogs; an empty text when cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    // A colour dialog opened on the current colour (0xAARRGGBB, as QColor::rgba); no value when
    // cancelled. A prompter without one answers as a cancel.
    virtual std::optional<quint32> color(const QString &title, quint32 current)
    {
        Q_UNUSED(title);
        Q_UNUSED(current);
        return std::nullopt;
    }
};

// The prompter in force: the one a test has set, else the default one.
Prompter &prompter();
void setPrompter(Prompter *p); // nullptr restores the default prompter

// The default prompter: the Qt dialogs once a program has installed them (installQtPrompter in
// QtPrompter.h), else one that writes every message to standard error and answers it with the
// button that goes no further (nobody is there to answer).
void setDefaultPrompter(Prompter *p); // nullptr restores the one of standard error

// Where a message box that names no title takes its title from: the application's title, which
// the programs' edition gives (see Edition.cpp); the application's name until one is set.
using TitleSource = QString (*)();
void setDefaultMessageTitle(TitleSource source);

// A message box with the application's title unless another is given.
MsgAnswer MsgBox(const QString &text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                 const QString &title = QString());
