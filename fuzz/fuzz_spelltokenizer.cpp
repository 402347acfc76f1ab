// The spell tokenizer over any 16-bit text, in four locales: every token is a non-empty span
// inside the text, the tokens in order and apart; a token's word is its span without
// accelerator "&"s and format characters; and no token reaches into a placeholder as the
// checks read them (printf, Qt and brace markers), a backslash escape or a character entity.
#include "fuzzsupport.h"

#include "core/checks/placeholders.h"
#include "core/spelling/spelltokenizer.h"

#include <vector>

namespace {

const SpellTokenizer &TokenizerFor(uint8_t choice)
{
    static const SpellTokenizer english("en_US");
    static const SpellTokenizer french("fr_FR");
    static const SpellTokenizer german("de_DE");
    static const SpellTokenizer japanese("ja_JP");
    const SpellTokenizer *const all[] = {&english, &french, &german, &japanese};
    return *all[choice % 4];
}

QString WithoutAmpersandsAndFormat(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c != QLatin1Char('&') && c.category() != QChar::Other_Format)
            out.append(c);
    }
    return out;
}

struct Range
{
    int start;
    int end;
};

// What is no prose, read independently of the tokenizer's own patterns.
std::vector<Range> Protected(const QString &text)
{
    std::vector<Range> out;
    for (const Directive &d : PrintfDirectives(text))
        out.push_back({d.start, d.start + d.length});
    for (const Marker &m : QtArguments(text))
        out.push_back({m.start, m.start + m.length});
    for (const Marker &m : BracePlaceholders(text))
        out.push_back({m.start, m.start + m.length});
    const int n = int(text.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] == u'\\' && QStringView(u"nrtabfv\\\"'?~").contains(text[i + 1])) {
            out.push_back({i, i + 2});
            ++i;
        } else if (text[i] == u'&' && IsAsciiLetter(text[i + 1])) {
            int j = i + 2;
            while (j < n && (IsAsciiLetter(text[j]) || IsAsciiDigit(text[j])))
                ++j;
            if (j < n && text[j] == u';')
                out.push_back({i, j + 1});
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = UnitsOf(data + 1, size - 1);
    const QList<SpellToken> tokens = TokenizerFor(data[0]).words(text);
    const std::vector<Range> notProse = Protected(text);
    int previousEnd = 0;
    for (const SpellToken &token : tokens) {
        FUZZ_CHECK(token.length > 0 && token.start >= previousEnd);
        FUZZ_CHECK(token.start + token.length <= text.size());
        previousEnd = token.start + token.length;
        const QStringView span = QStringView(text).sliced(token.start, token.length);
        FUZZ_CHECK(!token.word.isEmpty());
        FUZZ_CHECK(WithoutAmpersandsAndFormat(token.word) == WithoutAmpersandsAndFormat(span));
        for (const Range &range : notProse)
            FUZZ_CHECK(previousEnd <= range.start || token.start >= range.end);
    }
    return 0;
}
