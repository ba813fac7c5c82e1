#pragma once

// What every benchmark shares: timing a task, medians, and interleaved rounds so that a busy
// machine weighs on every task of a round alike.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

namespace Bench {

template <typename T> T median(QList<T> v)
{
    if (v.isEmpty())
        return T();
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : T((v[n / 2 - 1] + v[n / 2]) / 2);
}

// Milliseconds a task takes (fractions kept); -1 when it fails.
inline double timeMs(const std::function<bool()> &task)
{
    QElapsedTimer t;
    t.start();
    if (!task())
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// The times of tasks run in interleaved rounds: one untimed warm-up of each, then each round
// runs every task once, in order. times[task][round]; empty when a task fails. beforeEach, when
// given, runs untimed before every run of a task (the warm-up's too), so that no task pays for
// what the one before it left behind (memory it holds, a window it opened).
struct Rounds {
    QList<QList<double>> times;

    bool run(int rounds, const QList<std::function<bool()>> &tasks, bool warmUp = true,
             const std::function<void()> &beforeEach = {})
    {
        times = QList<QList<double>>(tasks.size());
        if (warmUp)
            for (const auto &task : tasks) {
                if (beforeEach)
                    beforeEach();
                if (!task())
                    return false;
            }
        for (int r = 0; r < rounds; ++r)
            for (qsizetype i = 0; i < tasks.size(); ++i) {
                if (beforeEach)
                    beforeEach();
                const double ms = timeMs(tasks[i]);
                if (ms < 0)
                    return false;
                times[i] << ms;
            }
        return true;
    }

    double medianMs(int task) const { return median(times.value(task)); }
    double minMs(int task) const
    {
        return times.value(task).isEmpty() ? 0 : *std::min_element(times[task].begin(), times[task].end());
    }
    double maxMs(int task) const
    {
        return times.value(task).isEmpty() ? 0 : *std::max_element(times[task].begin(), times[task].end());
    }

    // Task a's time divided by task b's, round by round.
    QList<double> ratios(int a, int b) const
    {
        QList<double> out;
        for (qsizetype r = 0; r < times.value(a).size() && r < times.value(b).size(); ++r)
            out << times[a][r] / std::max(times[b][r], 1e-3);
        return out;
    }
    // The median over the rounds of task a's time divided by task b's in the same round.
    double medianRatio(int a, int b) const { return median(ratios(a, b)); }
    // "median [min-max]" of those ratios, for the report.
    QString ratioText(int a, int b) const
    {
        const QList<double> r = ratios(a, b);
        if (r.isEmpty())
            return QStringLiteral("-");
        return QStringLiteral("%1 [%2-%3]")
            .arg(median(r), 0, 'f', 2)
            .arg(*std::min_element(r.begin(), r.end()), 0, 'f', 2)
            .arg(*std::max_element(r.begin(), r.end()), 0, 'f', 2);
    }
    // "median [min-max]" of a task's times in ms.
    QString msText(int task) const
    {
        return QStringLiteral("%1 [%2-%3]")
            .arg(medianMs(task), 0, 'f', 0)
            .arg(minMs(task), 0, 'f', 0)
            .arg(maxMs(task), 0, 'f', 0);
    }
};

} // namespace Bench
