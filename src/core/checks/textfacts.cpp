#include "textfacts.h"

TextFacts::TextFacts(QStringView text) : m_twoSpaces(false)
{
    // Registers, no branch on the unit: each unit sets one bit of the word its range owns.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::uint64_t above = 0;
    bool previousSpace = false;
    bool twoSpaces = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const std::uint64_t bit = std::uint64_t(1) << (c & 63);
        low |= c < 64 ? bit : 0;
        high |= c - 64u < 64u ? bit : 0;
        above |= c >= 128;
        const bool space = c == u' ';
        twoSpaces |= previousSpace && space;
        previousSpace = space;
    }
    m_units[0] = low;
    m_units[1] = high;
    m_units[2] = above;
    m_twoSpaces = twoSpaces;
}
