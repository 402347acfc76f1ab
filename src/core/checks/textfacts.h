#pragma once

#include <QStringView>

#include <array>
#include <cstdint>

namespace textfacts {
// The characters followed; of any other, a text may hold it.
inline constexpr char Followed[] = " %{<\\\":/.&@\t[";
// ASCII unit -> the bit of its place in Followed, or -1.
inline constexpr std::array<signed char, 128> BitOfAscii = [] {
    std::array<signed char, 128> bits{};
    bits.fill(-1);
    for (int i = 0; Followed[i] != 0; ++i)
        bits[size_t(Followed[i])] = static_cast<signed char>(i);
    return bits;
}();
} // namespace textfacts

// What a text holds, found in one pass over it: which of the characters the checks look for
// occur, whether any unit above ASCII does, and whether two spaces stand in a row. Checks read
// it to pass over texts that cannot hold what they look for ("%" for format directives, "<"
// for tags). A default one knows nothing and rules nothing out.
class TextFacts
{
public:
    TextFacts() = default;
    explicit TextFacts(QStringView text);

    // False only when the text surely lacks it.
    bool mayHold(char ascii) const
    {
        const int bit = ascii < 0 ? -1 : textfacts::BitOfAscii[size_t(ascii)];
        return bit < 0 || (m_bits >> bit & 1) != 0;
    }
    bool mayHoldNonAscii() const { return (m_bits >> NonAsciiBit & 1) != 0; }
    bool mayHoldTwoSpaces() const { return (m_bits >> TwoSpacesBit & 1) != 0; }

private:
    static constexpr int NonAsciiBit = sizeof(textfacts::Followed) - 1;
    static constexpr int TwoSpacesBit = NonAsciiBit + 1;

    std::uint32_t m_bits = ~std::uint32_t(0);
};
