// The small text operations of the other subsystems: EncodeQueryText, CompareVersions and
// ReplaceInPhrase, which must end for every input and, wherever searching again from the start
// ends within its budget, give that result.
#include "fuzzsupport.h"

#include "core/editor/loadlanguagefiles.h"
#include "core/search/phrasematcher.h"
#include "core/search/replaceinphrase.h"
#include "core/webtranslate/querytext.h"

#include <optional>

namespace {

// Search again from the start after every replacement; nothing when that does not end
// within the budget that ReplaceInPhrase promises to honour.
std::optional<QString> RestartingReplace(QString text, const QString &find, const QString &by,
                                         bool matchCase)
{
    const PhraseMatcher matcher(find, matchCase);
    if (find.isEmpty())
        return text;
    const qsizetype maxReplacements = std::min<qsizetype>(ReplaceRestartBudget(text.size()), 256);
    const qsizetype maxLength = ReplaceLengthBudget(text.size(), by.size());
    for (qsizetype done = 0;; ++done) {
        const qsizetype at = matcher.indexIn(text);
        if (at < 0)
            return text;
        if (done == maxReplacements)
            return std::nullopt;
        text.replace(at, find.size(), by);
        if (text.size() > maxLength)
            return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t split = data[0];
    const uint8_t options = data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString text = UnitsOf(data + 2, size - 2);

    // CompareVersions: never both ways round, never for equal texts.
    const QByteArray first = bytes.left(split % 16);
    const QByteArray second = bytes.mid(split % 16, (split >> 4) + 1);
    FUZZ_CHECK(!(CompareVersions(first, second) && CompareVersions(second, first)));
    FUZZ_CHECK(!CompareVersions(first, first));

    // EncodeQueryText: the characters a query cannot carry are gone.
    const QByteArray query = EncodeQueryText(text);
    FUZZ_CHECK(!query.contains(' ') && !query.contains('#') && !query.contains('&'));

    // ReplaceInPhrase: find and replacement cut from the front of the text.
    const qsizetype findLength = split % 5;
    const qsizetype byLength = (split >> 3) % 7;
    const QString find = text.left(findLength);
    const QString by = text.mid(findLength, byLength);
    const QString rest = text.mid(findLength + byLength);
    const bool matchCase = options & 1;
    const QString result = ReplaceInPhrase(rest, find, by, matchCase);
    if (const std::optional<QString> expected = RestartingReplace(rest, find, by, matchCase))
        FUZZ_CHECK(result == *expected);
    return 0;
}
