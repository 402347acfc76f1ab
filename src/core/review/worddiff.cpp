/*
 * Compares two texts word by word. WordTokens cuts each into views, WordDiff maps every distinct
 * token to one 16-bit unit, lets KeptUnits find what both unit strings share, and turns the answer
 * back into runs of text through Append. The views point into the caller's text, so that text must
 * outlive them.
 */
#include "worddiff.h"

#include "core/editor/editscript.h"
#include "core/langfiles/wordbreaker.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <QHash>

#include <memory>

namespace {
void Append(std::vector<WordDiffPart> &parts, WordDiffPart::Kind kind, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!parts.empty() && parts.back().kind == kind)
        parts.back().text += text;
    else
        parts.push_back({kind, text.toString()});
}
} // namespace

std::vector<QStringView> WordTokens(QStringView text)
{
    std::vector<QStringView> tokens;
    icu::BreakIterator *breaker = WordBreaker();
    if (text.isEmpty())
        return tokens;
    // Without a breaker the whole text is one token, and a diff then replaces it entirely unless
    // both texts are equal.
    if (!breaker) {
        tokens.push_back(text);
        return tokens;
    }
    // The read-only alias shares the characters instead of copying them; offsets are UTF-16 units
    // in both libraries, so they fit mid directly.
    const icu::UnicodeString alias(false, reinterpret_cast<const char16_t *>(text.utf16()),
                                   int32_t(text.size()));
    breaker->setText(alias);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaker->next())
        tokens.push_back(text.mid(start, end - start));
    return tokens;
}

std::vector<WordDiffPart> WordDiff(QStringView before, QStringView after)
{
    const std::vector<QStringView> old = WordTokens(before);
    const std::vector<QStringView> now = WordTokens(after);
    // Each distinct token becomes one unit, so the program's one edit script works on words.
    QHash<QStringView, char16_t> ids;
    QString oldUnits, nowUnits;
    bool tooMany = false;
    const auto encode = [&](const std::vector<QStringView> &tokens, QString &units) {
        units.reserve(qsizetype(tokens.size()));
        for (QStringView token : tokens) {
            auto it = ids.find(token);
            if (it == ids.end()) {
                // Units run from 0 to 65535; the 65537th distinct token has no unit left, and the
                // texts are then shown as replaced whole.
                if (ids.size() > 0xffff) {
                    tooMany = true;
                    return;
                }
                it = ids.insert(token, char16_t(ids.size()));
            }
            units += QChar(*it);
        }
    };
    encode(old, oldUnits);
    encode(now, nowUnits);

    std::vector<WordDiffPart> parts;
    const std::optional<std::vector<qsizetype>> kept =
        tooMany ? std::nullopt : KeptUnits(oldUnits, nowUnits, oldUnits.size() + nowUnits.size());
    if (!kept) {
        Append(parts, WordDiffPart::Removed, before);
        Append(parts, WordDiffPart::Added, after);
        return parts;
    }
    // Between two kept tokens, what the old text had there reads before what the new one has.
    size_t nextOld = 0, nextNow = 0;
    const auto gap = [&](size_t oldEnd, size_t nowEnd) {
        for (; nextOld < oldEnd; ++nextOld)
            Append(parts, WordDiffPart::Removed, old[nextOld]);
        for (; nextNow < nowEnd; ++nextNow)
            Append(parts, WordDiffPart::Added, now[nextNow]);
    };
    // For "a b" against "a c" the letter and the space are kept as old tokens 0 and 1; the last
    // gap then gives b as removed and c as added.
    for (size_t i = 0; i < now.size(); ++i) {
        if ((*kept)[i] < 0)
            continue;
        gap(size_t((*kept)[i]), i);
        Append(parts, WordDiffPart::Kept, now[i]);
        nextOld = size_t((*kept)[i]) + 1;
        nextNow = i + 1;
    }
    gap(old.size(), now.size());
    return parts;
}
