/*
 * Plays scripted answers to every question the program asks. The constructor installs the object
 * with setPrompter and the destructor installs nullptr. Each override first records what was asked
 * in a public list, then takes its answer from the front of its own queue, falling back to a fixed
 * answer when the queue is empty.
 */
#include "TestPrompter.h"

TestPrompter::TestPrompter()
{
    setPrompter(this);
}
TestPrompter::~TestPrompter()
{
    setPrompter(nullptr);
}

QStringList TestPrompter::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

MsgAnswer TestPrompter::message(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &title)
{
    shown.append({text, icon, buttons, title});
    // A queued answer is returned whatever buttons the message shows.
    if (!m_answers.empty()) {
        const MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // Default when nothing is queued: for example YesNoCancel gives Yes and RetryCancel gives
    // Cancel.
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}

std::optional<QString> TestPrompter::input(const QString &prompt, const QString &, const QString &defaultValue)
{
    inputPrompts << prompt;
    if (m_inputs.empty())
        return defaultValue;
    const auto [given, text] = m_inputs.front();
    m_inputs.pop_front();
    // An entry queued as not answered stands for a cancelled box.
    if (!given)
        return std::nullopt;
    return text;
}

std::optional<QString> TestPrompter::secretInput(const QString &prompt, const QString &title)
{
    secretPrompts << prompt;
    // With nothing queued a hidden box is cancelled rather than given an empty default. The prompt
    // still lands in inputPrompts on both paths, since input records it too.
    if (m_inputs.empty()) {
        inputPrompts << prompt;
        return std::nullopt;
    }
    return input(prompt, title, QString());
}

QString TestPrompter::openFileName(const QString &title, const QString &, const QString &)
{
    fileTitles << title;
    if (m_files.empty())
        return {};
    QString f = m_files.front();
    m_files.pop_front();
    return f;
}

// Shares the file queue and fileTitles with openFileName, so one answerFile serves whichever
// dialog comes next.
QString TestPrompter::saveFileName(const QString &t, const QString &f, const QString &flt)
{
    return openFileName(t, f, flt);
}

std::optional<quint32> TestPrompter::color(const QString &title, quint32)
{
    colorTitles << title;
    if (m_colors.empty())
        return std::nullopt;
    // A queued nullopt cancels, just as an empty queue does.
    const std::optional<quint32> c = m_colors.front();
    m_colors.pop_front();
    return c;
}
