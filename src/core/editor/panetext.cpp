#include "panetext.h"

#include <QList>

#include <vector>

namespace {
constexpr QChar ParagraphSeparator(0x2029);
constexpr QChar LineSeparator(0x2028);

bool IsBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == ParagraphSeparator;
}

// Typed line breaks (Enter gives U+2029, Shift+Enter U+2028) are stored as CR LF.
QString NormaliseTyped(QStringView typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == ParagraphSeparator || c == LineSeparator)
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}
// Past this many differences the changed stretch is taken as typed as a whole.
constexpr int MaxEdits = 1000;
} // namespace

void PaneText::set(const QString &text, const QString &rawAfterSet)
{
    m_text = text;
    m_raw = rawAfterSet;
    m_map.clear();
    m_map.reserve(m_raw.size() + 1);
    qsizetype i = 0;
    for (const QChar r : m_raw) {
        if (i >= m_text.size()) {
            m_map.clear();
            return;
        }
        const QChar t = m_text.at(i);
        if (IsBreak(t)) {
            if (r != ParagraphSeparator) {
                m_map.clear();
                return;
            }
            m_map.append(i);
            i += (t == QLatin1Char('\r') && i + 1 < m_text.size() &&
                  m_text.at(i + 1) == QLatin1Char('\n'))
                     ? 2
                     : 1;
        } else {
            if (r != t) {
                m_map.clear();
                return;
            }
            m_map.append(i++);
        }
    }
    if (i != m_text.size()) {
        m_map.clear();
        return;
    }
    m_map.append(i);
}

namespace {
// Which units of `now` are units of `before` the user left alone: the shortest edit script
// between the two (Myers' O(ND) difference). kept[j] is the index in `before` of unit j of
// `now`, or -1 for a typed unit. Gives up (false) past `maxEdits` differences.
bool MatchUnchanged(QStringView before, QStringView now, int maxEdits, QList<qsizetype> &kept)
{
    const qsizetype n = before.size();
    const qsizetype m = now.size();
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
            while (x < n && y < m && before[x] == now[y]) {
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
        return false;
    kept.fill(-1, m);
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
            kept[y] = x;
        }
        x = prevX;
        y = prevY;
    }
    return true;
}

} // namespace

QString PaneText::text(const QString &rawNow) const
{
    if (rawNow == m_raw)
        return m_text;
    if (m_map.isEmpty())
        return NormaliseTyped(rawNow);
    // Most edits touch one place: compare only between the common head and tail.
    const qsizetype limit = std::min(rawNow.size(), m_raw.size());
    qsizetype head = 0;
    while (head < limit && rawNow.at(head) == m_raw.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head &&
           rawNow.at(rawNow.size() - 1 - tail) == m_raw.at(m_raw.size() - 1 - tail))
        ++tail;
    const QStringView before = QStringView(m_raw).mid(head, m_raw.size() - head - tail);
    const QStringView now = QStringView(rawNow).mid(head, rawNow.size() - head - tail);

    QString out = m_text.left(m_map.at(head));
    QList<qsizetype> kept;
    if (!MatchUnchanged(before, now, MaxEdits, kept)) {
        out += NormaliseTyped(now);
    } else {
        for (qsizetype j = 0; j < now.size();) {
            if (kept[j] < 0) {
                qsizetype end = j;
                while (end < now.size() && kept[end] < 0)
                    ++end;
                out += NormaliseTyped(now.mid(j, end - j));
                j = end;
            } else {
                const qsizetype unit = head + kept[j];
                out += QStringView(m_text).mid(m_map.at(unit), m_map.at(unit + 1) - m_map.at(unit));
                ++j;
            }
        }
    }
    out += QStringView(m_text).mid(m_map.at(m_raw.size() - tail));
    return out;
}
