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
    // File dialogs; an empty text when cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &folder, const QString &filter) = 0;
};

// The prompter in force: the Qt one unless a test has set its own.
Prompter &prompter();
void setPrompter(Prompter *p); // nullptr restores the Qt prompter

// A message box with the application's title unless another is given.
MsgAnswer MsgBox(const QString &text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                 const QString &title = QString());
