// The personal word list over any bytes on disk: reading never crashes and gives exactly the
// valid UTF-8 lines (LF, CR LF or CR), trimmed and without blanks, never a word changed into
// another (no U+FFFD for a bad byte); adding a word keeps every byte of the file and reads
// back as the words before plus that word; a word that cannot be one line is refused with an
// error naming the file, which stays as it was.
#include "fuzzsupport.h"

#include "core/langfiles/fileerror.h"
#include "core/spelling/personalwordlist.h"

#include <string_view>

namespace {

// UTF-8 read by hand: 1-4 byte sequences, shortest form only, no surrogates, up to U+10FFFF.
bool IsValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 1, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto c = uint8_t(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

QStringList ExpectedWords(const QByteArray &file)
{
    std::string_view rest(file.constData(), size_t(file.size()));
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    QStringList words;
    for (;;) {
        const size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        if (IsValidUtf8(line)) {
            // A U+FEFF leading a line is a character of its word; QString::fromUtf8 would drop
            // it, so it decodes the line behind a letter of its own.
            const QString word =
                QString::fromUtf8(QByteArray("a") + QByteArray(line.data(), qsizetype(line.size())))
                    .mid(1)
                    .trimmed();
            if (!word.isEmpty())
                words.append(word);
        }
        if (end == std::string_view::npos)
            return words;
        rest.remove_prefix(end + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The word to add: up to 15 units after the first byte; the rest is the file.
    const size_t wordBytes = std::min<size_t>(size - 1, size_t(data[0] % 16) * 2);
    const QString word = UnitsOf(data + 1, wordBytes);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1 + wordBytes),
                           qsizetype(size - 1 - wordBytes));
    const QString path = WriteFuzzFile(QStringLiteral("en_US.txt"), bytes);
    const PersonalWordList list(path);

    const QStringList before = list.read();
    FUZZ_CHECK(before == ExpectedWords(bytes));

    const QString entry = word.trimmed();
    const bool oneLine = !entry.contains(QLatin1Char('\n')) && !entry.contains(QLatin1Char('\r')) &&
                         entry.isValidUtf16();
    try {
        list.add(word);
        FUZZ_CHECK(oneLine);
    } catch (const FileError &error) {
        FUZZ_CHECK(!oneLine && !entry.isEmpty());
        FUZZ_CHECK(error.message().contains(path));
    }
    const QByteArray after = ReadFuzzFile(path);
    if (entry.isEmpty() || !oneLine) {
        FUZZ_CHECK(after == bytes);
        return 0;
    }
    // Nothing of the file is lost, and the word reads back as it was given.
    FUZZ_CHECK(after.startsWith(bytes));
    FUZZ_CHECK(list.read() == before + QStringList{entry});
    return 0;
}
