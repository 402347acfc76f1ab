// The facts checks use to pass over texts: they may only rule out what the text lacks.
#include "core/checks/textfacts.h"

#include <QString>

#include <gtest/gtest.h>

TEST(TextFacts, RuleOutExactlyWhatTheTextLacks)
{
    const char16_t *texts[] = {
        u"",
        u" ",
        u"  ",
        u"a b",
        u"a  b",
        u"a \u00A0 b",
        u"100% {0} <b>",
        u"\x7F\x01?@_`",
        u"Größe „x“",
        u"\u3000\u3000",
        u"C:\\dir",
    };
    for (const char16_t *t : texts) {
        const QString text = QString::fromUtf16(t);
        const TextFacts facts(text);
        for (int c = 0; c < 128; ++c)
            EXPECT_EQ(facts.mayHold(char(c)), text.contains(QChar(c)))
                << c << " in " << text.toStdString();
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
