// The facts checks use to pass over texts: they may only rule out what the text lacks.
#include "core/checks/textfacts.h"

#include <QString>

#include <gtest/gtest.h>

TEST(TextFacts, RuleOutOnlyWhatTheTextLacks)
{
    const char16_t *texts[] = {
        u"",
        u" ",
        u"  ",
        u"a b",
        u"a  b",
        u"a \u00A0 b",
        u"a\t b  ",
        u"100% {0} <b>",
        u"\x7F\x01?@_`",
        u"Größe „x“",
        u"\u3000\u3000",
        u"C:\\dir",
        u"https://x.example/a",
        u"x@y.org & [z]",
        u"\"q\"",
    };
    // What the checks ask about is known exactly; of anything else a text may hold it.
    const QString followed = QStringLiteral(" %{<\\\":/.&@\t[");
    for (const char16_t *t : texts) {
        const QString text = QString::fromUtf16(t);
        const TextFacts facts(text);
        for (int c = 0; c < 128; ++c) {
            const bool held = text.contains(QChar(c));
            if (followed.contains(QChar(c)))
                EXPECT_EQ(facts.mayHold(char(c)), held) << c << " in " << text.toStdString();
            else
                EXPECT_TRUE(facts.mayHold(char(c))) << c << " in " << text.toStdString();
        }
        EXPECT_EQ(facts.mayHoldNonAscii(),
                  std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; }))
            << text.toStdString();
        EXPECT_EQ(facts.mayHoldTwoSpaces(), text.contains(QStringLiteral("  ")))
            << text.toStdString();
    }
    // Facts not found from a text rule nothing out.
    const TextFacts unknown;
    for (int c = 0; c < 128; ++c)
        EXPECT_TRUE(unknown.mayHold(char(c)));
    EXPECT_TRUE(unknown.mayHoldNonAscii());
    EXPECT_TRUE(unknown.mayHoldTwoSpaces());
}
