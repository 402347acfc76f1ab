#include "phrasematcher.h"

PhraseMatcher::PhraseMatcher(const QString &findText, bool matchCase)
    : m_find(findText), m_matchCase(matchCase)
{
    if (!m_matchCase) {
        for (QChar &unit : m_find)
            unit = QChar(LowerUnit(unit.unicode()));
    }
}

qsizetype PhraseMatcher::indexIn(QStringView text, qsizetype from) const
{
    const qsizetype n = m_find.size();
    if (n == 0 || from < 0 || text.size() - from < n)
        return -1;
    const char16_t *find = QStringView(m_find).utf16();
    const char16_t *units = text.utf16();
    const qsizetype last = text.size() - n;
    const char16_t first = find[0];

    if (m_matchCase) {
        // Qt's search for one unit is vectorised; the rest of the find text is then compared.
        for (qsizetype i = text.indexOf(QChar(first), from); i >= 0 && i <= last;
             i = text.indexOf(QChar(first), i + 1)) {
            if (QStringView(units + i + 1, n - 1) == QStringView(find + 1, n - 1))
                return i;
        }
        return -1;
    }

    // Qt's own case-insensitive search folds case by code point, which differs from lowering
    // unit by unit (final sigma, surrogate pairs): compare the lowered units ourselves. Most
    // units are ASCII and differ from both cases of the first unit, which decides them without
    // looking up their lower case.
    const char16_t firstUpper = first >= u'a' && first <= u'z' ? char16_t(first - 0x20) : first;
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t unit = units[i];
        if (unit != first && unit != firstUpper && (unit < 0x80 || LowerUnit(unit) != first))
            continue;
        qsizetype k = 1;
        while (k < n && LowerUnit(units[i + k]) == find[k])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

bool PhraseContains(const QString &text, const QString &findText, bool matchCase)
{
    return PhraseMatcher(findText, matchCase).containedIn(text);
}
