#pragma once

#include "Prompter.h"

#include <QList>
#include <QStringList>
#include <deque>

// Answers every message, input box and file dialog from a script and records what was asked.
class TestPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
    };

    TestPrompter();           // installs itself
    ~TestPrompter() override; // restores the Qt prompter

    // Answers for the next messages, in order; when none is left a message gets its first
    // button (Ok, Yes, Retry is never chosen by default: RetryCancel gets Cancel).
    void answer(MsgAnswer a) { m_answers.push_back(a); }
    // Answers for the next input boxes, plain or hidden alike, in order; an unanswered one gets its
    // default text (a hidden one: cancelled).
    void answerInput(std::optional<QString> v) { m_inputs.emplace_back(v.has_value(), v.value_or(QString())); }
    void answerFile(const QString &path) { m_files.push_back(path); }
    // The next colour question's answer (no value: cancelled); unanswered questions cancel.
    void answerColor(std::optional<quint32> rgba) { m_colors.push_back(rgba); }

    QList<Shown> shown;
    QStringList inputPrompts;
    QStringList secretPrompts; // the prompts of the hidden input boxes (also in inputPrompts)
    QStringList colorTitles;
    QStringList fileTitles; // titles of the file dialogs asked, open and save alike
    QStringList texts() const;
    bool sawText(const QString &text) const { return texts().contains(text); }
    void clear()
    {
        shown.clear();
        inputPrompts.clear();
        secretPrompts.clear();
        colorTitles.clear();
        fileTitles.clear();
    }

    MsgAnswer message(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) override;
    std::optional<QString> secretInput(const QString &prompt, const QString &title) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<quint32> color(const QString &title, quint32 current) override;

private:
    std::deque<MsgAnswer> m_answers;
    std::deque<std::pair<bool, QString>> m_inputs; // (answered, text); not answered = cancelled
    std::deque<QString> m_files;
    std::deque<std::optional<quint32>> m_colors;
};
