#include "textdiff.h"

#include <algorithm>

std::vector<bool> DifferingUnits(QStringView shown, QStringView other, int maxLength)
{
    const size_t n = size_t(shown.size());
    const size_t m = size_t(other.size());
    std::vector<bool> marks(m, false);
    if (n > size_t(maxLength) || m > size_t(maxLength))
        return marks;
    // Full matrix, then walk back from the end.
    std::vector<int> d((n + 1) * (m + 1));
    auto at = [&](size_t i, size_t j) -> int & { return d[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                 at(i - 1, j - 1) + (shown[i - 1] == other[j - 1] ? 0 : 1)});
        }
    }
    size_t i = n, j = m;
    while (j > 0) {
        if (i > 0 && at(i, j) == at(i - 1, j - 1) + (shown[i - 1] == other[j - 1] ? 0 : 1)) {
            marks[j - 1] = shown[i - 1] != other[j - 1];
            --i;
            --j;
        } else if (at(i, j) == at(i, j - 1) + 1) {
            marks[j - 1] = true; // inserted
            --j;
        } else {
            --i; // deleted from shown: nothing to mark in other
        }
    }
    return marks;
}
