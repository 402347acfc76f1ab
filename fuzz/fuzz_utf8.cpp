// The UTF-8 rules: any 16-bit text survives encoding and decoding, and decoding arbitrary
// bytes either gives the one text they spell or, for a malformed text, the empty text.
#include "fuzzsupport.h"

#include "core/langfiles/utf8.h"

namespace {

// A plain reading of the rules, to hold the decoder against.
bool Reference(const QByteArray &bytes, QString &text)
{
    text.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        int length = p[i] < 0x80 ? 1 : (p[i] & 0xE0) == 0xC0 ? 2 : (p[i] & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || i + length > n)
            return false;
        unsigned unit = length == 1 ? p[i] : length == 2 ? (p[i] & 0x1F) : (p[i] & 0x0F);
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            unit = (unit << 6) | (p[i + k] & 0x3F);
        }
        if ((length == 2 && unit < 0x80) || (length == 3 && unit < 0x800))
            return false; // overlong: the shortest form is the only form
        text.append(QChar(char16_t(unit)));
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = DecodeUtf8(bytes);
    QString expected;
    if (Reference(bytes, expected))
        FUZZ_CHECK(decoded == expected);
    else
        FUZZ_CHECK(decoded.isEmpty());
    FUZZ_CHECK(IsWellFormedUtf8(bytes) == (bytes.isEmpty() || !decoded.isEmpty()));
    if (!decoded.isEmpty())
        FUZZ_CHECK(EncodeUtf8(decoded) == bytes);

    const QString units = UnitsOf(data, size);
    const QByteArray encoded = EncodeUtf8(units);
    FUZZ_CHECK(DecodeUtf8(encoded) == units);
    FUZZ_CHECK(encoded.size() >= units.size() && encoded.size() <= units.size() * 3);
    return 0;
}
