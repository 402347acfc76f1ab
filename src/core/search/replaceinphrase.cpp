#include "replaceinphrase.h"

#include "phrasematcher.h"

#include <QVarLengthArray>

namespace {

QString ReplaceLeftToRight(const QString &text, const PhraseMatcher &matcher,
                           const QString &replacement)
{
    QString result;
    qsizetype from = 0;
    for (qsizetype at = matcher.indexIn(text); at >= 0; at = matcher.indexIn(text, from)) {
        result.append(QStringView(text).mid(from, at - from));
        result.append(replacement);
        from = at + matcher.size();
    }
    result.append(QStringView(text).mid(from));
    return result;
}

bool EndsWithKey(const QString &out, const PhraseMatcher &matcher)
{
    const QStringView key = matcher.key();
    const qsizetype n = key.size();
    const qsizetype start = out.size() - n;
    if (start < 0 || matcher.fold(out[start + n - 1].unicode()) != key[n - 1].unicode())
        return false;
    for (qsizetype k = 0; k < n - 1; ++k) {
        if (matcher.fold(out[start + k].unicode()) != key[k].unicode())
            return false;
    }
    return true;
}

} // namespace

QString ReplaceInPhrase(const QString &text, const QString &findText, const QString &replacement,
                        bool matchCase)
{
    return ReplaceInPhrase(text, PhraseMatcher(findText, matchCase), replacement);
}

QString ReplaceInPhrase(const QString &text, const PhraseMatcher &matcher,
                        const QString &replacement)
{
    qsizetype at = matcher.indexIn(text);
    if (at < 0)
        return text;
    // A replacement holding the find text always leaves an occurrence behind: searching again
    // would never end.
    if (matcher.indexIn(replacement) >= 0)
        return ReplaceLeftToRight(text, matcher, replacement);

    // Searching again from the start finds the first occurrence in the whole new text. Keep
    // that text as `out` (examined, holding no whole occurrence) followed by what is still to
    // examine: inserted replacements (`pending`, last unit first), then the original text from
    // `next`. Since all occurrences have the same length, the first one to complete at the end
    // of `out` is the first in the text: units that may complete one move over one at a time.
    // Past an inserted replacement and the n - 1 units after it, an occurrence lies wholly in
    // the original text, and the plain search finds it. This gives exactly the result of
    // searching again from the start, in time linear in the units moved.
    const qsizetype n = matcher.size();
    const qsizetype maxReplacements = ReplaceRestartBudget(text.size());
    const qsizetype maxLength = ReplaceLengthBudget(text.size(), replacement.size());
    QString out;
    out.reserve(text.size() + qMax(replacement.size() - n, qsizetype(0)) * 4); // a few growths
    out.append(QStringView(text).left(at));
    qsizetype next = at + n;
    QVarLengthArray<char16_t, 256> pending;
    qsizetype replacements = 0;

    for (;;) {
        // `out` has just lost an occurrence: put the replacement in its place.
        if (++replacements > maxReplacements)
            return ReplaceLeftToRight(text, matcher, replacement);
        for (qsizetype k = replacement.size(); k-- > 0;)
            pending.push_back(replacement[k].unicode());
        if (out.size() + qsizetype(pending.size()) + (text.size() - next) > maxLength)
            return ReplaceLeftToRight(text, matcher, replacement);

        bool found = false;
        while (!found && !pending.empty()) {
            out.append(QChar(pending.back()));
            pending.pop_back();
            found = EndsWithKey(out, matcher);
        }
        const qsizetype resume = next;
        for (qsizetype k = 0; !found && k < n - 1 && next < text.size(); ++k) {
            out.append(text[next++]);
            found = EndsWithKey(out, matcher);
        }
        if (found) {
            out.chop(n);
            continue;
        }

        // No occurrence ends at or before `next`: the next one starts at `resume` or later.
        at = matcher.indexIn(text, resume);
        if (at < 0) {
            out.append(QStringView(text).mid(next));
            return out;
        }
        if (at < next)
            out.chop(next - at);
        else
            out.append(QStringView(text).mid(next, at - next));
        next = at + n;
    }
}
