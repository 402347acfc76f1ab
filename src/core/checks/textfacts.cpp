#include "textfacts.h"

#include <array>

namespace {

// Unit (0-127, or 128 for any above ASCII) -> the bit it sets.
constexpr std::array<std::uint32_t, 129> MakeBitsOfUnits()
{
    std::array<std::uint32_t, 129> bits{};
    for (int i = 0; textfacts::Followed[i] != 0; ++i)
        bits[size_t(static_cast<unsigned char>(textfacts::Followed[i]))] = std::uint32_t(1) << i;
    bits[128] = std::uint32_t(1) << (sizeof(textfacts::Followed) - 1);
    return bits;
}

constexpr std::array<std::uint32_t, 129> BitsOfUnits = MakeBitsOfUnits();
constexpr std::uint32_t SpaceBit = BitsOfUnits[' '];
static_assert(SpaceBit == 1, "the space is the first character followed");

} // namespace

TextFacts::TextFacts(QStringView text) : m_bits(0)
{
    // One table look-up a unit and no branch on it: a branch would be mispredicted at every
    // word's end.
    std::uint32_t bits = 0;
    std::uint32_t previous = 0;
    std::uint32_t twoSpaces = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const std::uint32_t unit = BitsOfUnits[c < 128 ? c : 128];
        bits |= unit;
        twoSpaces |= previous & unit;
        previous = unit & SpaceBit;
    }
    m_bits = bits | (twoSpaces << TwoSpacesBit);
}
