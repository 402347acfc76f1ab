/*
 * Cuts a text into the words by which terms are matched, in one pass over its code points.
 * SplitTermWords keeps a pointer to the word being built: a word part extends it, other characters
 * clear it, and a character of a script without spaces is closed off at once. Keys are built in
 * lower-case UTF-8 on the way and stemmed at the end, while start and length go on describing the
 * original UTF-16 text.
 */
#include "termwords.h"

#include "stemmer.h"

#include <QChar>

namespace {

char32_t CodePointAt(QStringView text, qsizetype i, int &units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// Combining marks count, so an "e" followed by U+0301 stays inside its word instead of ending it.
bool IsWordPart(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (QChar::isLetterOrNumber(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// U+00E9, for instance, becomes the two bytes C3 A9.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Scripts written without spaces between words: each character is a word of its own, so a
// term matches as a sequence of characters wherever it stands.
bool IsOwnWord(char32_t c)
{
    if (c < 0x0E00)
        return false;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_Tibetan:
        return true;
    default:
        return false;
    }
}

char32_t Lower(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + 32 : c;
    // A lone surrogate stays as it is; its UTF-8 form is only a key, never shown.
    return QChar::toLower(c);
}

} // namespace

void SplitTermWords(QStringView text, const char *stemmer, TermWords &out)
{
    out.count = 0;
    TermWord *word = nullptr;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        int units = 1;
        char32_t c = CodePointAt(text, i, units);
        // The "&" adds nothing to the key but lies within the span: "Da&tei" gives the key "datei"
        // with length 6. Before a blank, as in "A& B", it falls through and ends the word.
        if (c == u'&' && i + 1 < size) {
            int nextUnits = 1;
            const char32_t next = CodePointAt(text, i + 1, nextUnits);
            if (IsWordPart(next)) {
                // An accelerator: the word runs on (or starts) after it.
                if (!word) {
                    if (size_t(out.count) == out.words.size())
                        out.words.emplace_back();
                    word = &out.words[size_t(out.count++)];
                    word->start = int(i);
                    word->key.clear();
                }
                i += 1;
                continue;
            }
        }
        if (IsWordPart(c)) {
            if (word && IsOwnWord(c))
                word = nullptr; // ends the run before it
            if (!word) {
                // No word is open here, so growing the vector cannot leave the pointer dangling.
                if (size_t(out.count) == out.words.size())
                    out.words.emplace_back();
                word = &out.words[size_t(out.count++)];
                word->start = int(i);
                word->key.clear();
            }
            AppendUtf8(word->key, Lower(c));
            // Measured from the start rather than summed, so a skipped "&" and both halves of a
            // surrogate pair are counted.
            word->length = int(i + units) - word->start;
            if (IsOwnWord(c))
                word = nullptr;
        } else {
            word = nullptr;
        }
        i += units;
    }
    // Stemming waits until the keys are whole and stops at count, past which lie entries kept from
    // earlier texts.
    if (stemmer && *stemmer)
        for (int w = 0; w < out.count; ++w)
            StemWord(stemmer, out.words[size_t(w)].key);
}
