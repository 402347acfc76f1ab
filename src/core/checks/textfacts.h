#pragma once

#include <QStringView>

#include <cstdint>

// What a text holds, found in one pass over it: which ASCII characters occur, whether any unit
// above ASCII does, and whether two spaces stand in a row. Checks read it to pass over texts
// that cannot hold what they look for ("%" for format directives, "<" for tags). A default
// one knows nothing and rules nothing out.
class TextFacts
{
public:
    TextFacts() = default;
    explicit TextFacts(QStringView text);

    // False only when the text surely lacks it.
    bool mayHold(char ascii) const
    {
        const auto c = static_cast<unsigned char>(ascii);
        return c >= 128 || (m_units[c >> 6] >> (c & 63) & 1) != 0;
    }
    bool mayHoldNonAscii() const { return m_units[2] != 0; }
    bool mayHoldTwoSpaces() const { return m_twoSpaces; }

private:
    // Bits of the units 0-63 and 64-127; the third word is non-zero when a unit lies above.
    std::uint64_t m_units[3] = {~std::uint64_t(0), ~std::uint64_t(0), ~std::uint64_t(0)};
    bool m_twoSpaces = true;
};
