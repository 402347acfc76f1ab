// The translation memory: fuzzed texts (any UTF-16 units, lone surrogates and U+FFFF
// included) are imported into a memory in RAM and looked up again. Every stored text comes
// back unit for unit with a score of 100 and its own translation, a text one edit away
// still finds it, and no lookup fails.
#include "fuzzsupport.h"

#include "core/memory/translationmemory.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int SourceLang = 1031;
constexpr int TargetLang = 1033;
constexpr qsizetype MaxTexts = 16;

// The input as UTF-16 units, texts separated by a line feed unit.
QStringList TextsOf(const uint8_t *data, size_t size)
{
    QStringList texts;
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
        if (unit == u'\n') {
            texts << text;
            text.clear();
        } else {
            text += QChar(unit);
        }
    }
    texts << text;
    QSet<QString> seen;
    QStringList distinct;
    for (const QString &t : texts) {
        if (!t.isEmpty() && !seen.contains(t) && distinct.size() < MaxTexts) {
            seen.insert(t);
            distinct << t;
        }
    }
    return distinct;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList texts = TextsOf(data, size);
    if (texts.isEmpty())
        return 0;
    TranslationMemory memory(QStringLiteral(":memory:"));
    MemoryBatch batch{SourceLang, TargetLang, QStringLiteral("/fuzz/English.lng"), {}};
    for (qsizetype i = 0; i < texts.size(); ++i)
        batch.pairs.push_back(
            {texts[i], QStringLiteral("T%1").arg(i), QStringLiteral("S:%1").arg(i)});
    FUZZ_CHECK(memory.import(batch) == int(texts.size()));
    FUZZ_CHECK(memory.import(batch) == 0);

    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        const QString target = QStringLiteral("T%1").arg(i);
        FUZZ_CHECK(memory.exactTarget(SourceLang, TargetLang, text) == target);
        const auto matches = memory.lookup(SourceLang, TargetLang, text, int(MaxTexts));
        FUZZ_CHECK(!matches.empty());
        FUZZ_CHECK(matches.front().similarity == 100);
        FUZZ_CHECK(matches.front().source == text && matches.front().target == target);

        // One unit substituted in a text whose case folding keeps its length: a short one is
        // found by a deletion variant, a longer one by a half.
        if (text.size() < 3 || text.toLower().size() != text.size())
            continue;
        QString changed = text;
        const qsizetype at = qsizetype(size) % text.size();
        changed[at] = changed[at] == u'z' ? u'y' : u'z';
        if (changed.toLower().size() != changed.size())
            continue;
        const auto near = memory.lookup(SourceLang, TargetLang, changed, int(MaxTexts) + 1);
        FUZZ_CHECK(std::any_of(near.begin(), near.end(),
                               [&](const MemoryMatch &m) { return m.source == text; }));
    }
    return 0;
}
