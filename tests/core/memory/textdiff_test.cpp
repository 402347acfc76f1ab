#include "core/memory/textdiff.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The marks as a picture: '^' under a unit of `other` that differs, '.' under one that stays.
std::string Marks(const QString &shown, const QString &other, int maxLength = 400)
{
    std::string picture;
    for (const bool mark : DifferingUnits(shown, other, maxLength))
        picture += mark ? '^' : '.';
    return picture;
}

TEST(DifferingUnits, MarksTheFewestUnitsOfTheOtherText)
{
    const struct
    {
        const char *shown, *other, *marks;
    } cases[] = {
        {"Open file", "Open file", "........."},
        {"Open file", "Open a file", ".....^^...."}, // inserted
        {"Open the file", "Open file", "........."}, // deleted: nothing to mark
        {"cat", "cut", ".^."},                       // replaced
        {"ab", "ba", ".^"},                          // swapped: one unit stays
        {"", "new", "^^^"},
        {"old", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Marks(QString::fromUtf8(c.shown), QString::fromUtf8(c.other)), c.marks)
            << c.shown << " -> " << c.other;
    // Past the length a hint may cost, nothing is marked.
    EXPECT_EQ(Marks(QStringLiteral("abcd"), QStringLiteral("wxyz"), 3), "....");
}

} // namespace
