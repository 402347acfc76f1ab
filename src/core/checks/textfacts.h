#pragma once

#include <QStringView>

#include <cstdint>

// What a text holds, found in one pass over it: which of the characters the checks look for
// occur, whether any unit above ASCII does, and whether two spaces stand in a row. Checks read
// it to pass over texts that cannot hold what they look for ("%" for format directives, "<"
// for tags). A default one knows nothing and rules nothing out.
class TextFacts
{
public:
    // The characters followed; of any other, a text may hold it.
    static constexpr char Followed[] = " %{<\\\":/.&@\t[";

    TextFacts() = default;
    explicit TextFacts(QStringView text);

    // False only when the text surely lacks it.
    bool mayHold(char ascii) const
    {
        const int bit = BitOf(ascii);
        return bit < 0 || (m_bits >> bit & 1) != 0;
    }
    bool mayHoldNonAscii() const { return (m_bits >> NonAsciiBit & 1) != 0; }
    bool mayHoldTwoSpaces() const { return (m_bits >> TwoSpacesBit & 1) != 0; }

private:
    static constexpr int BitOf(char c)
    {
        for (int i = 0; Followed[i] != 0; ++i) {
            if (Followed[i] == c)
                return i;
        }
        return -1;
    }
    static constexpr int NonAsciiBit = sizeof(Followed) - 1;
    static constexpr int TwoSpacesBit = NonAsciiBit + 1;

    std::uint32_t m_bits = ~std::uint32_t(0);
};
