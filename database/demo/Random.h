#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <random>

namespace Db::Demo {

// The one random source of the demonstration data: a Mersenne Twister started from the seed and
// read only through its raw numbers, never through the standard distributions (whose results
// differ between standard libraries), so that a seed gives the same data with any of them.
class Random {
public:
    explicit Random(unsigned seed) : m_g(seed) {}

    // A whole number from lo to hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(m_g() % static_cast<std::uint32_t>(hi - lo + 1)); }
    // True perMille times in a thousand.
    bool chance(int perMille) { return static_cast<int>(m_g() % 1000) < perMille; }
    // True percent times in a hundred.
    bool percentChance(int percent) { return static_cast<int>(m_g() % 100) < percent; }
    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &a)
    {
        return a[static_cast<std::size_t>(range(0, int(N) - 1))];
    }
    // n decimal digits.
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + range(0, 9));
        return s;
    }

private:
    std::mt19937 m_g;
};

} // namespace Db::Demo
