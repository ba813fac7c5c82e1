#pragma once

// What every benchmark shares: timing a task, medians, and interleaved rounds so that a busy
// machine weighs on every task of a round alike.
#include <QElapsedTimer>
#include <QList>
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
// runs every task once, in order. times[task][round]; empty when a task fails.
struct Rounds {
    QList<QList<double>> times;

    bool run(int rounds, const QList<std::function<bool()>> &tasks, bool warmUp = true)
    {
        times = QList<QList<double>>(tasks.size());
        if (warmUp)
            for (const auto &task : tasks)
                if (!task())
                    return false;
        for (int r = 0; r < rounds; ++r)
            for (qsizetype i = 0; i < tasks.size(); ++i) {
                const double ms = timeMs(tasks[i]);
                if (ms < 0)
                    return false;
                times[i] << ms;
            }
        return true;
    }

    double medianMs(int task) const { return median(times.value(task)); }

    // The median over the rounds of task a's time divided by task b's in the same round.
    double medianRatio(int a, int b) const
    {
        QList<double> ratios;
        for (qsizetype r = 0; r < times.value(a).size() && r < times.value(b).size(); ++r)
            ratios << times[a][r] / std::max(times[b][r], 1e-3);
        return median(ratios);
    }
};

} // namespace Bench
