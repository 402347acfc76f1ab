/*
 * Gives back a pane's exact text although its document spells every line break as U+2029. set()
 * walks the text and its raw reading side by side and records in m_map where each raw unit starts
 * in the text. text() then works out which raw units survived the editing, copies those through
 * the map in their first spelling, and runs only the typed units through NormaliseTyped. When the
 * two readings do not match in set(), the map stays empty and text() converts a changed document
 * as a whole.
 */
#include "panetext.h"

#include "editscript.h"

namespace {
constexpr QChar ParagraphSeparator(0x2029);
constexpr QChar LineSeparator(0x2028);

bool IsBreak(QChar c)
{
    // U+2028 is left out: one in the set text has to read back as itself, or set() drops the map.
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
            // One raw unit can stand for two in the text: "a\r\nb" reads back as three units and
            // gives the map 0, 1, 3, 4.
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
    // The extra entry lets text() ask for the end of the last unit, and for the start of an empty
    // tail.
    m_map.append(i);
}

QString PaneText::text(const QString &rawNow) const
{
    // Comes before the map test, so an untouched pane returns its text exactly even when no map
    // could be built.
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
    // Stopping at limit - head keeps the tail from overlapping the head: "aa" grown to "aaa" has
    // head 2 and tail 0, leaving one typed "a".
    while (tail < limit - head &&
           rawNow.at(rawNow.size() - 1 - tail) == m_raw.at(m_raw.size() - 1 - tail))
        ++tail;
    const QStringView before = QStringView(m_raw).mid(head, m_raw.size() - head - tail);
    const QStringView now = QStringView(rawNow).mid(head, rawNow.size() - head - tail);

    QString out = m_text.left(m_map.at(head));
    // The units of the document the user left alone, by the shortest edit script.
    const std::optional<std::vector<qsizetype>> found = KeptUnits(before, now, MaxEdits);
    if (!found) {
        out += NormaliseTyped(now);
    } else {
        const std::vector<qsizetype> &kept = *found;
        for (qsizetype j = 0; j < now.size();) {
            // A negative entry is a typed unit; any other is an index into `before`, hence the
            // head added below.
            if (kept[size_t(j)] < 0) {
                qsizetype end = j;
                while (end < now.size() && kept[size_t(end)] < 0)
                    ++end;
                out += NormaliseTyped(now.mid(j, end - j));
                j = end;
            } else {
                const qsizetype unit = head + kept[size_t(j)];
                out += QStringView(m_text).mid(m_map.at(unit), m_map.at(unit + 1) - m_map.at(unit));
                ++j;
            }
        }
    }
    out += QStringView(m_text).mid(m_map.at(m_raw.size() - tail));
    return out;
}
