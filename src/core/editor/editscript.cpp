#include "editscript.h"

#include <algorithm>

std::optional<std::vector<qsizetype>> KeptUnits(QStringView before, QStringView after,
                                                qsizetype maxEdits)
{
    const qsizetype n = before.size();
    const qsizetype m = after.size();
    const qsizetype limit = std::min<qsizetype>(n + m, maxEdits);
    // v[k] is the furthest x on diagonal k = x - y; one snapshot per round for the way back.
    std::vector<std::vector<qsizetype>> rounds;
    std::vector<qsizetype> v(size_t(2 * limit + 3), 0);
    const qsizetype offset = limit + 1;
    qsizetype found = -1;
    for (qsizetype d = 0; d <= limit && found < 0; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x =
                (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                    ? v[size_t(offset + k + 1)]
                    : v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && before[x] == after[y]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        // Only diagonals -d-1 .. d+1 matter to the next round and to the way back.
        rounds.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    }
    if (found < 0)
        return std::nullopt;
    std::vector<qsizetype> kept(size_t(m), -1);
    qsizetype x = n;
    qsizetype y = m;
    for (qsizetype d = found; d >= 0; --d) {
        const qsizetype k = x - y;
        qsizetype prevX = 0;
        qsizetype prevY = 0;
        if (d > 0) {
            // Round d - 1 kept diagonals -d .. d, stored from index 0.
            const std::vector<qsizetype> &p = rounds[size_t(d - 1)];
            const auto at = [&](qsizetype diagonal) { return p[size_t(diagonal + d)]; };
            const qsizetype prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
            prevX = at(prevK);
            prevY = prevX - prevK;
        }
        while (x > prevX && y > prevY) {
            --x;
            --y;
            kept[size_t(y)] = x;
        }
        x = prevX;
        y = prevY;
    }
    return kept;
}
