// The phrase codec on arbitrary 16-bit text: WideReplaceAll against a plain reading of its
// rule, and the round-trip properties of encoding and decoding.
#include "fuzzsupport.h"

#include "core/langfiles/phrasecodec.h"

namespace {

const QChar Backslash = QLatin1Char('\\');

QString ReferenceReplaceAll(const QString &text, const QString &find, const QString &by)
{
    if (find.isEmpty())
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(text).mid(i).startsWith(find)) {
            out += by;
            i += find.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Every line break (CR LF, a lone LF, a lone CR) as CR LF.
QString CrLfBreaks(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += QStringLiteral("\r\n");
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// No backslash directly before a small n, a small r or a tilde.
bool HasNoEscapeLookalike(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == Backslash &&
            (text[i + 1] == u'n' || text[i + 1] == u'r' || text[i + 1] == u'~'))
            return false;
    }
    return true;
}

// A text as the files hold it: no line break, no "=", and every backslash begins "\\", "\n" or
// "\~", with no n, r or ~ after "\\".
bool IsCanonicalStored(const QString &text)
{
    if (text.contains(QLatin1Char('=')) || text.contains(u'\r') || text.contains(u'\n'))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != Backslash)
            continue;
        if (i + 1 >= text.size())
            return false;
        const QChar next = text[i + 1];
        if (next == Backslash) {
            if (i + 2 < text.size() &&
                (text[i + 2] == u'n' || text[i + 2] == u'r' || text[i + 2] == u'~'))
                return false;
        } else if (next != u'n' && next != u'~') {
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = UnitsOf(data, size);

    const QString encoded = EncodePhraseText(text);
    FUZZ_CHECK(!encoded.contains(u'\r') && !encoded.contains(u'\n') && !encoded.contains(u'='));
    if (HasNoEscapeLookalike(text))
        FUZZ_CHECK(DecodePhraseText(encoded) == CrLfBreaks(text));

    const QString decoded = DecodePhraseText(text);
    // Decoding is the four passes, each over the whole text, in turn.
    QString passes = ReferenceReplaceAll(text, QStringLiteral("\\\\"), QStringLiteral("\\"));
    passes = ReferenceReplaceAll(passes, QStringLiteral("\\r"), QString());
    passes = ReferenceReplaceAll(passes, QStringLiteral("\\n"), QStringLiteral("\r\n"));
    passes = ReferenceReplaceAll(passes, QStringLiteral("\\~"), QStringLiteral("="));
    FUZZ_CHECK(decoded == passes);
    if (IsCanonicalStored(text))
        FUZZ_CHECK(EncodePhraseText(decoded) == text);

    // WideReplaceAll with a find text and a replacement cut from the input.
    if (!text.isEmpty()) {
        const qsizetype findLength = text[0].unicode() % 4;
        const qsizetype byLength = (text[0].unicode() >> 8) % 5;
        const QString find = text.mid(1, findLength);
        const QString by = text.mid(1 + findLength, byLength);
        const QString rest = text.mid(1 + findLength + byLength);
        FUZZ_CHECK(WideReplaceAll(rest, find, by) == ReferenceReplaceAll(rest, find, by));
    }
    return 0;
}
