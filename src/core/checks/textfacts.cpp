#include "textfacts.h"

TextFacts::TextFacts(QStringView text) : m_units{0, 0, 0}, m_twoSpaces(false)
{
    // No branch on the unit itself: short texts of mixed scripts are the common case.
    bool previousSpace = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        m_units[c < 128 ? c >> 6 : 2] |= std::uint64_t(1) << (c & 63);
        const bool space = c == u' ';
        m_twoSpaces |= previousSpace && space;
        previousSpace = space;
    }
}
