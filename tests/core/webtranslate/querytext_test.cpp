/*
 * Covers the text conversions on both sides of a web translation. A stored source text becomes a
 * percent-encoded query in Windows-1252, and the answer's bytes become the text of the pane, which
 * is then encoded again for the phrase table. The ANSI conversion beneath is tested on its own.
 */
#include "core/webtranslate/ansitext.h"
#include "core/webtranslate/querytext.h"

#include "core/langfiles/phrasecodec.h"

#include <gtest/gtest.h>

namespace {

struct QueryCase
{
    const char16_t *stored;
    const char *query;
};

void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << '"' << c.query << '"';
}

// Stored source texts (escapes as they stand in the language file) and the query text.
const QueryCase QueryCases[] = {
    {u"Gr\u00F6\u00DFe & Gewicht", "Groesse%20%20Gewicht"},
    {u"Zeile 1\\nZeile 2", "Zeile%201%20\\n%20Zeile%202"},
    {u"a\\r\\nb", "a%20%20\\n%20%20b"},
    {u"a\\rb", "a%20\\n%20b"},
    {u"C:\\\\new", "C:%20\\n%20ew"},
    {u"50%", "50%25"},
    {u"100 %", "100%20%25"},
    {u"a\\~b", "a=b"},
    {u"x < y", "x%20-%20y"},
    {u"Tom & Jerry", "Tom%20%20Jerry"},
    {u"Nr. #1", "Nr.%20%231"},
    {u"\u00C4\u00E4\u00D6\u00F6\u00DC\u00FC\u00DF", "AeaeOeoeUeuess"},
    {u"a+b=c?d/e|f\\g>h", "a+b=c?d/e|f\\g>h"},
    {u"caf\u00E9 \u20AC", "caf\xE9%20\x80"},
    {u"\u03A9 \U0001F600", "?%20?"},
    {u"", ""},
};

class EncodeQuery : public ::testing::TestWithParam<QueryCase>
{
};

// The order matters: a "%" of the text must be encoded before blanks become "%20", or "100 %"
// would come out as "100%2520%25". An "&" is dropped with its blanks kept, hence two of them in
// "Tom%20%20Jerry".
TEST_P(EncodeQuery, FollowsTheSeventeenStepsInOrder)
{
    EXPECT_EQ(EncodeQueryText(QString::fromUtf16(GetParam().stored)), QByteArray(GetParam().query));
}

INSTANTIATE_TEST_SUITE_P(Table, EncodeQuery, ::testing::ValuesIn(QueryCases));

TEST(AnsiText, UsesWindows1252WithQuestionMarksForTheRest)
{
    EXPECT_EQ(ToAnsiText(QString::fromUtf16(u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF")),
              QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF"));
    EXPECT_EQ(ToAnsiText(QString::fromUtf16(u"\u20AC\u0152\u2122")), QByteArray("\x80\x8C\x99"));
    // Never ICU's own substitute byte 1A, and one "?" per character, pairs included.
    EXPECT_EQ(ToAnsiText(QString::fromUtf16(u"\u0100x\u4E2D\U0001F600")), QByteArray("?x??"));
    EXPECT_EQ(ToAnsiText(QString(QChar(0xD800))), QByteArray("?"));
    // A real 1A passes unchanged, so it cannot serve as a sign that a character had no encoding.
    EXPECT_EQ(ToAnsiText(QString(QChar(0x1A))), QByteArray("\x1A"));

    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = FromAnsiText(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Windows-1252 assigns no character to 81; it maps to the control code of the same value,
    // which lets all 256 bytes survive the round trip.
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(text[0xE4], QChar(0xE4));
    EXPECT_EQ(ToAnsiText(text), all);
}

struct AnswerCase
{
    const char *data;
    const char16_t *pane;
    const char16_t *stored;
};

// An escaped \n or \N in the answer becomes a line break, a real line feed only a blank. "=" turns
// into "\~" in the pane, and storing doubles its backslash.
const AnswerCase AnswerCases[] = {
    {"Hello\nWorld", u"Hello World", u"Hello World"},
    {"Size = 5\\NWidth", u"Size \\~ 5\nWidth", u"Size \\\\~ 5\\nWidth"},
    {"a\\nb\r\nc", u"a\nb\r c", u"a\\nb\\n c"},
    {"Gr\xF6\xDF"
     "e \x80",
     u"Gr\u00F6\u00DFe \u20AC", u"Gr\u00F6\u00DFe \u20AC"},
    {"", u"", u""},
};

TEST(AnswerPaneText, ConvertsThePageTextForThePaneAndTheTable)
{
    for (const AnswerCase &c : AnswerCases) {
        SCOPED_TRACE(c.data);
        const QString pane = AnswerPaneText(c.data);
        EXPECT_EQ(pane, QString::fromUtf16(c.pane));
        EXPECT_EQ(EncodePhraseText(pane), QString::fromUtf16(c.stored));
    }
}

} // namespace
