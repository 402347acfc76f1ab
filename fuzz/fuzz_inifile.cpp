// The INI store on arbitrary bytes: every read over everything found, then one WriteString
// whose result must read back while every other line stays byte for byte.
#include "fuzzsupport.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"

#include <QByteArrayList>

namespace {

// The lines as the store must split them, independent of its own reader.
QByteArrayList SplitLines(QByteArray bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QByteArrayList lines;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        lines.append(bytes.mid(start, i - start));
        if (i < bytes.size() && bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return lines;
}

QByteArray JoinCrLf(const QByteArrayList &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

// A value that survives the trip through a line: no line end or NUL, nothing trimmable at
// either end.
QByteArray LineValue(QByteArray value)
{
    value.replace('\0', 'z').replace('\r', 'z').replace('\n', 'z');
    return TIniFile32::Trim(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Byte 0 picks the section, byte 1 the key; the rest is the file.
    const uint8_t pickSection = data[0];
    const uint8_t pickKey = data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // One input in 64 goes through the file system: reading, the atomic write and reading
    // back. The others parse and write in memory, which is where the store's logic lives.
    const bool onDisk = (pickSection ^ pickKey) % 64 == 0;
    const QString path = onDisk ? WriteFuzzFile(QStringLiteral("store.ini"), bytes)
                                : FuzzFolder() + QStringLiteral("memory.ini");

    TIniFile32 store = onDisk ? TIniFile32(path) : TIniFile32(path, bytes);
    const QByteArrayList lines = SplitLines(bytes);
    FUZZ_CHECK(store.Content() == JoinCrLf(lines));
    FUZZ_CHECK(store.TruncatedAtNul() == bytes.contains('\0'));

    const QByteArrayList sections = store.ReadSections();
    qsizetype headers = 0;
    for (const QByteArray &line : lines)
        headers += TIniFile32::IsSection(line) ? 1 : 0;
    FUZZ_CHECK(sections.size() == headers);
    for (const QByteArray &section : sections) {
        const QByteArrayList keys = store.ReadSection(section);
        const QByteArrayList values = store.ReadSectionValues(section);
        FUZZ_CHECK(keys.size() == values.size());
        std::vector<qsizetype> numbers;
        const auto pairs = store.ReadSectionPairs(section, &numbers);
        FUZZ_CHECK(pairs.size() == size_t(keys.size()) && numbers.size() == pairs.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QByteArray &key = keys[i];
            FUZZ_CHECK(!key.isEmpty() && !key.contains('='));
            const QByteArray value = store.ReadString(section, key, "\x01");
            FUZZ_CHECK(value == "\x01" || value == TIniFile32::Trim(value));
            // The one-pass reading agrees with the lookups.
            FUZZ_CHECK(pairs[size_t(i)].first == key);
            FUZZ_CHECK(pairs[size_t(i)].second == store.ValueView(section, key));
            FUZZ_CHECK(value == "\x01" ? pairs[size_t(i)].second.isEmpty()
                                       : pairs[size_t(i)].second == value);
            // Line numbers count the lines as split independently; a lookup finds the first
            // line of a repeated key.
            const qsizetype number = numbers[size_t(i)];
            FUZZ_CHECK(number >= 1 && number <= lines.size() &&
                       (i == 0 || number > numbers[size_t(i) - 1]));
            FUZZ_CHECK(TIniFile32::GetName(lines[number - 1]) == key);
            const TIniFile32::KeyLine found = store.FindKey(section, key);
            FUZZ_CHECK(found.number >= 1 && found.number <= number);
            FUZZ_CHECK(found.text == lines[found.number - 1]);
            store.ReadInteger(section, key, 7);
            store.ReadBool(section, key, true);
        }
    }

    // What to write: a section found in the file or a new one, a key of it or a new one, and
    // a value cut from the input.
    QByteArray section = "Fuzz";
    if (!sections.isEmpty() && pickSection % 4 != 0)
        section = sections[pickSection % sections.size()];
    const QByteArrayList keys = store.ReadSection(section);
    QByteArray key = "NewKey";
    if (!keys.isEmpty() && pickKey % 4 != 0)
        key = keys[pickKey % keys.size()];
    QByteArray value = LineValue(bytes.right(pickKey % 16));
    // A key line that reads as a header is no key line; the store cannot write one.
    if (TIniFile32::IsSection(key + '=' + value))
        value.clear();

    const QByteArray before = onDisk ? ReadFuzzFile(path) : QByteArray();
    QByteArray after;
    try {
        if (onDisk) {
            store.WriteString(section, key, value);
            after = ReadFuzzFile(path);
        } else {
            TIniFile32::WriteBatch batch(store); // never committed: nothing is written
            store.WriteString(section, key, value);
            after = store.Content();
        }
        FUZZ_CHECK(!store.TruncatedAtNul());
    } catch (const FileError &error) {
        // A store that stopped reading at a NUL refuses every write, batched or not.
        FUZZ_CHECK(store.TruncatedAtNul());
        FUZZ_CHECK(error.message().contains(path));
        FUZZ_CHECK(!onDisk || ReadFuzzFile(path) == before);
        return 0;
    }

    FUZZ_CHECK(after == store.Content());
    const TIniFile32 reread = onDisk ? TIniFile32(path) : TIniFile32(path, after);
    FUZZ_CHECK(reread.ReadString(section, key, "\x01") == (value.isEmpty() ? "\x01" : value));
    // The store counts its lines again after the write.
    if (const TIniFile32::KeyLine line = store.FindKey(section, key); line.number > 0)
        FUZZ_CHECK(line.number <= SplitLines(after).size() &&
                   SplitLines(after)[line.number - 1] == line.text);

    // Every other line stays: one line replaced, one inserted, or a new section appended.
    const QByteArrayList newLines = SplitLines(after);
    const QByteArray written = key + '=' + value;
    qsizetype front = 0;
    while (front < lines.size() && front < newLines.size() && lines[front] == newLines[front])
        ++front;
    qsizetype back = 0;
    while (back < lines.size() - front && back < newLines.size() - front &&
           lines[lines.size() - 1 - back] == newLines[newLines.size() - 1 - back])
        ++back;
    const QByteArrayList removed = lines.mid(front, lines.size() - front - back);
    const QByteArrayList added = newLines.mid(front, newLines.size() - front - back);
    if (newLines.size() == lines.size()) {
        FUZZ_CHECK(removed.size() <= 1 && added.size() == removed.size());
        FUZZ_CHECK(added.isEmpty() || added[0] == written);
    } else if (newLines.size() == lines.size() + 1) {
        FUZZ_CHECK(removed.isEmpty() && added == QByteArrayList{written});
    } else {
        FUZZ_CHECK(newLines.size() == lines.size() + 3 && back == 0);
        FUZZ_CHECK(added == (QByteArrayList{QByteArray(), '[' + section + ']', written}));
    }
    return 0;
}
