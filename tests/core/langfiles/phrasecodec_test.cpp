#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"

#include <gtest/gtest.h>

// In the tables, "|" stands for a backslash so the escapes stay readable.
static QString bs(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QLatin1Char('\\'));
}

TEST(PhraseCodec, Encode)
{
    struct Case
    {
        const char *pane, *stored;
    };
    const Case cases[] = {
        {"a=b", "a|~b"},
        {"one\r\ntwo", "one|ntwo"},
        {"one\ntwo", "one|ntwo"},
        {"one\rtwo", "one|ntwo"},
        {"C:|dir|file", "C:||dir||file"},
        {"|N", "||N"},
        {"\t tab  ", "\t tab  "},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EncodePhraseText(bs(c.pane)), bs(c.stored)) << c.pane;
}

TEST(PhraseCodec, Decode)
{
    struct Case
    {
        const char *stored, *pane;
    };
    const Case cases[] = {
        {"a|~b", "a=b"},
        {"one|ntwo", "one\r\ntwo"},
        {"C:||dir||file", "C:|dir|file"},
        {"||n", "\r\n"},  // the passes run one after another
        {"|r|n", "\r\n"}, // \r is dropped
        {"|N", "|N"},     // capital letters are no escape
        {"a=b", "a=b"},
        {"|x", "|x"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodePhraseText(bs(c.stored)), bs(c.pane)) << c.stored;
}

TEST(PhraseCodec, DecodeIsTheFourPassesInTurn)
{
    // Decoding works in one buffer; it must give what the four whole-text passes give.
    const auto passes = [](const QString &stored) {
        QString s = WideReplaceAll(stored, bs("||"), bs("|"));
        s = WideReplaceAll(s, bs("|r"), QString());
        s = WideReplaceAll(s, bs("|n"), QStringLiteral("\r\n"));
        return WideReplaceAll(s, bs("|~"), QStringLiteral("="));
    };
    for (const char *stored :
         {"|", "a|", "||", "|||", "||||", "|||n", "||||n", "||r|n", "|||r|n", "|rn", "||rn",
          "|||rn", "|r|r", "||~", "|||~", "|~|~", "x|nn||~y|r", "Größe|n|~|x", "|n|n|n|r"})
        EXPECT_EQ(DecodePhraseText(bs(stored)), passes(bs(stored))) << stored;
}

TEST(PhraseCodec, RoundTrips)
{
    // Encoding then decoding gives the pane text back with CR LF line breaks.
    for (const char *pane : {"plain", "a=b\r\nc|d", "", "x\ny", "trailing|"})
        EXPECT_EQ(DecodePhraseText(EncodePhraseText(bs(pane))),
                  bs(pane).replace("\r\n", "\n").replace('\n', "\r\n"));
    // Decoding then encoding keeps well-formed stored texts and normalises the rest.
    struct Case
    {
        const char *stored, *after;
    };
    const Case cases[] = {
        {"a|nb||c|~d", "a|nb||c|~d"},
        {"a=b", "a|~b"},
        {"|x", "||x"},
        {"a|rb", "ab"},
        {"|||n", "||"
                 "|n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EncodePhraseText(DecodePhraseText(bs(c.stored))), bs(c.after)) << c.stored;
}

TEST(PhraseCodec, WideReplaceAll)
{
    EXPECT_EQ(WideReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(WideReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(WideReplaceAll("Aa", "a", "x"), "Ax");
    EXPECT_EQ(WideReplaceAll("abc", "", "x"), "abc");
}

TEST(Utf8, EncodesEveryUnitInOneToThreeBytes)
{
    EXPECT_EQ(EncodeUtf8(QStringLiteral("Aé€")), QByteArray("A\xC3\xA9\xE2\x82\xAC"));
    // A surrogate pair becomes two 3-byte sequences, which decode back to the same units.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    EXPECT_EQ(EncodeUtf8(clef), QByteArray("\xED\xA0\xB4\xED\xB4\x9E"));
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(clef)), clef);
    QString all;
    for (char16_t u = 1; u != 0; ++u)
        all.append(QChar(u));
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(all)), all);
}

TEST(Utf8, MalformedDecodesToEmpty)
{
    const QByteArray malformed[] = {
        "ab\xC3",           // cut short
        "\xE2\x82",         // cut short
        "a\xC3(b",          // missing continuation
        "\x80x",            // stray continuation
        "\xF0\x9F\x98\x80", // 4-byte sequence
        "ok\xFF",
    };
    for (const QByteArray &bytes : malformed) {
        EXPECT_TRUE(DecodeUtf8(bytes).isEmpty()) << bytes.toHex().constData();
        EXPECT_FALSE(IsWellFormedUtf8(bytes));
    }
    EXPECT_EQ(DecodeUtf8("Gr\xC3\xB6\xC3\x9F"
                         "e"),
              QStringLiteral("Größe"));
    EXPECT_TRUE(IsWellFormedUtf8(""));
}
