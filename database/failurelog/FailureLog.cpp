#include "FailureLog.h"

#include <QStringList>
#include <cstdio>

namespace Log {

QString failureText(const QString &context, const QString &message)
{
    // Blank lines and spaces at the ends say nothing; an engine's several lines (its message, the
    // statement, the place of the fault) stay as they are, under the first.
    QStringList lines = message.trimmed().split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    for (int i = 1; i < lines.size(); ++i)
        lines[i] = QStringLiteral("  ") + lines[i];
    QString text = lines.join(QLatin1Char('\n'));
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    return text + QLatin1Char('\n');
}

void failure(const QString &context, const QString &message)
{
    const QByteArray line = failureText(context, message).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace Log
