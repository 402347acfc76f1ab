/*
 * Keeps an INI file in memory as lines grouped into blocks, one per section header, and writes the
 * whole file back after a change. Parse cuts the bytes read into lines, and AppendLine sorts them
 * into blocks; block 0 holds what stands before the first header. A line is only an offset and a
 * size: offsets below m_data.size() lie in the bytes read, higher ones in m_own, which holds
 * rewritten lines. Lookups go from FindBlock to FindKeyLine through lazily built indexes, which
 * each edit must update or drop. Edits end in Changed, which saves at once or leaves it to
 * WriteBatch::commit.
 */
#include "inifile.h"

#include "atomicfile.h"
#include "fileerror.h"
#include "readopenfile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

bool isTrimmable(char c)
{
    // Where char is signed, bytes from 0x80 up are negative; without the cast the bytes of UTF-8
    // letters would be trimmed as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text[begin]))
        ++begin;
    while (end > begin && isTrimmable(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The trimmed text after the line's first "=", when `key` stands before it; else empty.
QByteArrayView valueOfLine(QByteArrayView line, QByteArrayView key)
{
    if (line.isEmpty() || key.isEmpty())
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    // The key only has to begin before the "=", so "b" also matches "abc=1". ValueView and
    // ReadSectionValues pass a name already taken from the line.
    const qsizetype at = line.indexOf(key);
    if (at < 0 || at >= eq)
        return {};
    return trimmed(line.sliced(eq + 1));
}

// The trimmed text before the line's first "=" (empty when there is none).
QByteArrayView nameOfLine(QByteArrayView line)
{
    const void *eq = std::memchr(line.data(), '=', size_t(line.size()));
    if (!eq)
        return {};
    return trimmed(line.first(static_cast<const char *>(eq) - line.data()));
}

bool isHeader(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    // A lone "[" fails the second test, so a header has at least two bytes; ReadSections relies on
    // that when it cuts off the brackets. "[a=b]" is a header too, not a key.
    return !t.isEmpty() && t.front() == '[' && t.back() == ']';
}

// The store addresses its lines with 32-bit offsets.
constexpr qsizetype MaxBytes = 0xFFFFFFFF;
// Bytes of rewritten lines kept before the store's own bytes are compacted.
constexpr qsizetype CompactAfter = 1 << 20;

QString tooLarge(const QString &fileName)
{
    return QStringLiteral("Cannot write file \"%1\". It would be larger than 4 GiB.").arg(fileName);
}

QByteArray headerKey(const QByteArray &section)
{
    return (QByteArray("[") + section + ']').toLower();
}

// Decimal, or hexadecimal after "$" (also after a leading "x" or "X"); optional leading
// blanks and sign. Anything else does not convert.
bool toInt32(const QByteArray &text, qint32 &result)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    if (i >= n)
        return false;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        value = value * base + digit;
        // Hexadecimal may fill all 32 bits (e.g. $FFFFFFFF = -1); decimal must fit.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL))
            return false;
    }
    // The loop lets 2147483648 through for the sake of "-2147483648"; only after the sign is
    // applied can the positive one be refused.
    if (base == 10) {
        if (negative)
            value = -value;
        if (value > 0x7FFFFFFFLL)
            return false;
        result = qint32(value);
    } else {
        qint32 v = qint32(quint32(value));
        // Negated as unsigned, because -$80000000 would overflow a signed negation. "-$10" gives
        // -16.
        result = negative ? qint32(0u - quint32(v)) : v;
    }
    return true;
}

} // namespace

TIniFile32::TIniFile32(const QString &fileName, WriteRule rule) : m_fileName(fileName), m_rule(rule)
{
    // Block 0 must exist before any line arrives, since AppendLine adds to the last block. A
    // missing file leaves the store with this empty block alone.
    m_blocks.emplace_back();
    if (QFileInfo::exists(fileName))
        LoadFromFile();
}

QByteArray TIniFile32::Trim(const QByteArray &text)
{
    return trimmed(text).toByteArray();
}

QByteArray TIniFile32::GetName(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    return trimmed(QByteArrayView(line).first(eq)).toByteArray();
}

QByteArray TIniFile32::GetValue(const QByteArray &line, const QByteArray &key)
{
    return valueOfLine(line, key).toByteArray();
}

bool TIniFile32::IsSection(const QByteArray &line)
{
    return isHeader(line);
}

// Tells in advance whether WriteString would make a line that reads as a section header: key "[a"
// with value "b]" gives "[a=b]".
bool TIniFile32::IsKeyLineHeader(const QByteArray &key, const QByteArray &value)
{
    // The trimmed line starts with the key's first byte and ends with the value's last
    // non-blank byte (or the "=" when the value is blank).
    const QByteArrayView k = trimmed(key);
    if (k.isEmpty() || k.front() != '[')
        return false;
    const QByteArrayView v = trimmed(value);
    return !v.isEmpty() && v.back() == ']';
}

void TIniFile32::LoadFromFile()
{
    // A FIFO would block the read until some other program writes, a device would never end.
    const QFileInfo info(m_fileName);
    // A folder passes this test and is left to open() to refuse with the system's reason.
    if (!info.isFile() && !info.isDir()) {
        throw FileError(QStringLiteral("Cannot open file \"%1\". It is not a regular file (it "
                                       "may be a pipe, a device or a socket).")
                            .arg(m_fileName));
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, file.errorString()));
    }
    QByteArray data = ReadOpenFile(file);
    if (file.error() != QFileDevice::NoError) {
        throw FileError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(m_fileName, file.errorString()));
    }
    Parse(std::move(data));
}

// Parses the given bytes without reading the disk; the name serves for messages and for later
// saves.
TIniFile32::TIniFile32(const QString &fileName, const QByteArray &content) : m_fileName(fileName)
{
    m_blocks.emplace_back();
    Parse(content);
}

void TIniFile32::Parse(QByteArray data)
{
    // The text before the NUL stays readable, but the flag makes SaveToFile refuse, so the part
    // cut off here is not lost on disk.
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0) {
        data.truncate(nul);
        m_truncatedAtNul = true;
    }
    if (data.size() > MaxBytes) {
        throw FileError(
            QStringLiteral("Cannot read file \"%1\". It is larger than 4 GiB.").arg(m_fileName));
    }
    // Must be in place before the first AppendLine, and its size must not change afterwards:
    // offsets into m_own are counted from its end.
    m_data = std::move(data);

    // Lines end at CR LF, a lone LF or a lone CR.
    const char *p = m_data.constData();
    const qsizetype n = m_data.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        // Most lines end in LF or CR LF; a lone CR also ends one.
        const void *lf = std::memchr(p + i, '\n', size_t(n - i));
        // The search for a CR stops at the next LF. In "a\r\nb" the LF is at 2 and the CR at 1, so
        // the first line is (0, 1); both end bytes are skipped and the next line is (3, 1). A line
        // end at the very end of the data adds no empty line.
        const qsizetype end = lf ? static_cast<const char *>(lf) - p : n;
        const void *cr = std::memchr(p + i, '\r', size_t(end - i));
        i = cr ? static_cast<const char *>(cr) - p : end;
        // The lines refer into m_data; only lines that are written get storage of their own.
        AppendLine({quint32(start), quint32(i - start)});
        if (i < n && p[i] == '\r')
            ++i;
        if (i < n && p[i] == '\n')
            ++i;
    }
}

// Puts a line at the end of the document: a header opens a new block, anything else joins the last
// one. The blocks of repeated headers are kept and saved, though lookups by name do not reach
// them.
void TIniFile32::AppendLine(Line line)
{
    m_blockFirstLine.clear();
    const QByteArrayView text = Text(line);
    if (isHeader(text)) {
        m_blocks.emplace_back();
        m_blocks.back().lines.push_back(line);
        // Blanks inside the brackets count, so "[Main]" and "[ Main ]" are two different keys.
        const QByteArray key = text.toByteArray().toLower();
        if (!m_sectionBlock.contains(key)) { // only the first header of a name is reached
            m_sectionBlock.insert(key, int(m_blocks.size()) - 1);
            // FindBlock may have remembered this very section as absent.
            m_lastSectionValid = false;
        }
        return;
    }
    Block &block = m_blocks.back();
    block.lines.push_back(line);
    // A block not yet indexed needs nothing here; its first lookup will take in this line as well.
    if (block.keysIndexed)
        IndexKey(block, int(block.lines.size()) - 1);
}

// Stores first, `between` and second as one line at the end of m_own; a `between` of zero means no
// separator. With 100 bytes in m_data and 20 in m_own, the new line gets offset 120. The line
// belongs to no block yet, so the caller must place it before anything can compact m_own.
TIniFile32::Line TIniFile32::OwnLine(const QByteArray &first, const QByteArray &second,
                                     char between)
{
    const qsizetype size = first.size() + (between ? 1 : 0) + second.size();
    // Rewriting lines leaves their old bytes behind; they go once they are many and half.
    const bool compact = m_ownDropped > CompactAfter && m_ownDropped * 2 > m_own.size();
    // With enough spare capacity the appends do not move m_own, so parts that point into it stay
    // valid while they are copied.
    if (!compact && m_own.capacity() - m_own.size() >= size) {
        if (m_data.size() + m_own.size() + size > MaxBytes)
            throw FileError(tooLarge(m_fileName));
        const Line line{quint32(m_data.size() + m_own.size()), quint32(size)};
        m_own.append(first);
        if (between)
            m_own.append(between);
        m_own.append(second);
        return line;
    }
    // `first` or `second` may be a view into m_own, which is about to move: copy them first.
    const QByteArray text = between ? first + between + second : first + second;
    if (compact)
        CompactOwn();
    // Checked after compacting, which may have freed enough room.
    if (m_data.size() + m_own.size() + size > MaxBytes)
        throw FileError(tooLarge(m_fileName));
    const Line line{quint32(m_data.size() + m_own.size()), quint32(size)};
    // At least doubling the capacity keeps a long run of writes from copying m_own each time.
    if (m_own.capacity() - m_own.size() < size)
        m_own.reserve(std::max({m_own.size() + size, m_own.capacity() * 2, qsizetype(4096)}));
    m_own.append(text);
    return line;
}

// Counts the bytes of a line about to be replaced or removed. Lines in m_data do not count,
// because CompactOwn cannot reclaim them; an empty Line() adds zero.
void TIniFile32::DropLine(Line line)
{
    if (line.offset >= quint32(m_data.size()))
        m_ownDropped += line.size;
}

// Copies the own lines still in use into a fresh buffer and moves their offsets. A line not yet in
// a block would be lost. The key indexes survive, since they hold positions within a block, not
// offsets.
void TIniFile32::CompactOwn()
{
    QByteArray kept;
    kept.reserve(m_own.size() - m_ownDropped);
    for (Block &block : m_blocks) {
        for (Line &line : block.lines) {
            if (line.offset < quint32(m_data.size()))
                continue;
            const QByteArrayView text = Text(line);
            // Set only after Text has read the old offset; m_own likewise stays in place until the
            // loop is done.
            line.offset = quint32(m_data.size() + kept.size());
            kept.append(text);
        }
    }
    m_own = std::move(kept);
    m_ownDropped = 0;
}

// Needed once a block is erased, because the numbers of the later blocks shift. If the erased
// section had a namesake further down, that one is now found.
void TIniFile32::Reindex()
{
    m_lastSectionValid = false;
    m_sectionBlock.clear();
    for (size_t b = 1; b < m_blocks.size(); ++b) {
        const QByteArray key = Text(m_blocks[b].lines.front()).toByteArray().toLower();
        if (!m_sectionBlock.contains(key))
            m_sectionBlock.insert(key, int(b));
    }
}

// Sorts all lines into blocks again, for when a written key line turns out to be a header and
// splits its block. Only offsets are copied, no text. References into m_blocks are invalid
// afterwards.
void TIniFile32::Reparse()
{
    std::vector<Block> old;
    old.swap(m_blocks);
    m_blocks.emplace_back();
    m_sectionBlock.clear();
    m_lastSectionValid = false;
    for (const Block &block : old)
        for (const Line line : block.lines)
            AppendLine(line);
}

// Returns the number of the first block with this header, whatever the case of its ASCII letters,
// or -1. Misses are remembered too, so whatever changes m_sectionBlock must clear
// m_lastSectionValid.
int TIniFile32::FindBlock(const QByteArray &section) const
{
    // Callers ask for the same section many times in a row.
    if (m_lastSectionValid && section == m_lastSection)
        return m_lastBlock;
    m_lastSection = section;
    m_lastBlock = m_sectionBlock.value(headerKey(section), -1);
    m_lastSectionValid = true;
    return m_lastBlock;
}

void TIniFile32::IndexKey(const Block &block, int line) const
{
    const QByteArrayView name = nameOfLine(Text(block.lines[size_t(line)]));
    if (name.isEmpty())
        return;
    block.keyLine.insertFirst(
        name, line, [&](int other) { return nameOfLine(Text(block.lines[size_t(other)])); });
}

int TIniFile32::FindKeyLine(const Block &block, const QByteArray &key) const
{
    if (!block.keysIndexed) {
        block.keyLine.reset(qsizetype(block.lines.size()));
        for (size_t i = 1; i < block.lines.size(); ++i)
            IndexKey(block, int(i));
        block.keysIndexed = true;
    }
    return block.keyLine.find(
        key, [&](int line) { return nameOfLine(Text(block.lines[size_t(line)])); });
}

// The view points into the store's own bytes, so it must not be kept across a write, which may
// move m_own.
QByteArrayView TIniFile32::ValueView(const QByteArray &section, const QByteArray &key) const
{
    if (key.isEmpty())
        return {};
    const int b = FindBlock(section);
    if (b < 0)
        return {};
    const Block &block = m_blocks[size_t(b)];
    const int line = FindKeyLine(block, key);
    return line < 0 ? QByteArrayView() : valueOfLine(Text(block.lines[size_t(line)]), key);
}

TIniFile32::KeyLine TIniFile32::FindKey(const QByteArray &section, const QByteArray &key) const
{
    if (key.isEmpty())
        return {};
    const int b = FindBlock(section);
    if (b < 0)
        return {};
    const Block &block = m_blocks[size_t(b)];
    const int line = FindKeyLine(block, key);
    if (line < 0)
        return {};
    return {FirstLineOfBlock(b) + line, Text(block.lines[size_t(line)])};
}

qsizetype TIniFile32::FirstLineOfBlock(int block) const
{
    if (m_blockFirstLine.empty()) {
        m_blockFirstLine.reserve(m_blocks.size());
        qsizetype next = 1;
        for (const Block &each : m_blocks) {
            m_blockFirstLine.push_back(next);
            next += qsizetype(each.lines.size());
        }
    }
    return m_blockFirstLine[size_t(block)];
}

QByteArray TIniFile32::ReadString(const QByteArray &section, const QByteArray &key,
                                  const QByteArray &defaultValue) const
{
    const QByteArrayView value = ValueView(section, key);
    // A key with a blank value, as in "a=", gives the default just like a missing key.
    return value.isEmpty() ? defaultValue : value.toByteArray();
}

qint32 TIniFile32::ReadInteger(const QByteArray &section, const QByteArray &key,
                               qint32 defaultValue) const
{
    QByteArray text = ReadString(section, key, QByteArray());
    // toInt32 knows "$" but not "0x", so "0x1F" becomes "$1F", which is 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = '$' + text.mid(2);
    qint32 value;
    return toInt32(text, value) ? value : defaultValue;
}

bool TIniFile32::ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    // Any number but zero is true. Words such as "true" do not convert and give the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QByteArrayList TIniFile32::ReadSection(const QByteArray &section) const
{
    QByteArrayList keys;
    const int b = FindBlock(section);
    if (b < 0)
        return keys;
    const Block &block = m_blocks[size_t(b)];
    for (size_t i = 1; i < block.lines.size(); ++i) {
        const QByteArrayView name = nameOfLine(Text(block.lines[i]));
        if (!name.isEmpty())
            keys.append(name.toByteArray());
    }
    return keys;
}

// Lists the section's keys in file order as views, valid until the next write. Where given,
// lineNumbers gets one entry appended per pair and is not cleared first.
std::vector<std::pair<QByteArrayView, QByteArrayView>>
TIniFile32::ReadSectionPairs(const QByteArray &section, std::vector<qsizetype> *lineNumbers) const
{
    std::vector<std::pair<QByteArrayView, QByteArrayView>> pairs;
    const int b = FindBlock(section);
    if (b < 0)
        return pairs;
    const Block &block = m_blocks[size_t(b)];
    const qsizetype firstLine = lineNumbers ? FirstLineOfBlock(b) : 0;
    pairs.reserve(size_t(block.lines.size()));
    // Where a key repeats, ReadString finds its first line.
    QHash<QByteArrayView, QByteArrayView> firstValue;
    firstValue.reserve(qsizetype(block.lines.size()));
    for (size_t i = 1; i < block.lines.size(); ++i) {
        const QByteArrayView text = Text(block.lines[i]);
        const qsizetype eq = text.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView name = trimmed(text.first(eq));
        if (name.isEmpty())
            continue;
        // Each repeat carries the first value: "a=1" followed by "a=2" gives (a, 1) twice, in line
        // with ReadString.
        auto known = firstValue.constFind(name);
        if (known == firstValue.cend())
            known = firstValue.insert(name, trimmed(text.sliced(eq + 1)));
        pairs.emplace_back(name, *known);
        if (lineNumbers)
            lineNumbers->push_back(firstLine + qsizetype(i));
    }
    return pairs;
}

QByteArrayList TIniFile32::ReadSections() const
{
    QByteArrayList names;
    for (size_t b = 1; b < m_blocks.size(); ++b) {
        const QByteArrayView t = trimmed(Text(m_blocks[b].lines.front()));
        names.append(trimmed(t.sliced(1, t.size() - 2)).toByteArray());
    }
    return names;
}

QByteArrayList TIniFile32::ReadSectionValues(const QByteArray &section) const
{
    QByteArrayList values;
    const int b = FindBlock(section);
    if (b < 0)
        return values;
    const Block &block = m_blocks[size_t(b)];
    for (size_t i = 1; i < block.lines.size(); ++i) {
        const QByteArrayView text = Text(block.lines[i]);
        const QByteArrayView name = nameOfLine(text);
        // Each line keeps its own value here, even where a key repeats; only the blanks around
        // name and value go, so " a = 1" becomes "a=1".
        if (!name.isEmpty())
            values.append(name.toByteArray() + '=' + valueOfLine(text, name).toByteArray());
    }
    return values;
}

// Sets the first line of the key, or adds one at the end of the section; a missing section is
// added at the end of the file after an empty line. An empty key creates just the section. Every
// path ends in Changed, even when no line differs.
void TIniFile32::WriteString(const QByteArray &section, const QByteArray &key,
                             const QByteArray &value)
{
    const int b = FindBlock(section);
    if (b < 0) {
        // Both own lines first, so a throw leaves the document as it was. The second cannot
        // compact the own bytes (and leave the first behind): nothing was dropped in between.
        const Line header = OwnLine("[", section + ']');
        const Line keyLine = key.isEmpty() ? Line() : OwnLine(key, value, '=');
        AppendLine(Line());
        AppendLine(header);
        if (!key.isEmpty())
            AppendLine(keyLine);
    } else if (!key.isEmpty()) {
        Block &block = m_blocks[size_t(b)];
        const int line = FindKeyLine(block, key);
        if (line >= 0 && IsLine(Text(block.lines[size_t(line)]), key, value)) {
            // The line already reads so: it keeps referring into the bytes read, which a save
            // of a file with few changes then holds once.
            Changed();
            return;
        }
        const Line text = OwnLine(key, value, '=');
        // The new text may itself read as a header, such as "[a=b]", and then no longer belongs
        // inside this block.
        const bool header = isHeader(Text(text));
        if (line >= 0) {
            // The line keeps its key, so the index stays as it is.
            DropLine(block.lines[size_t(line)]);
            block.lines[size_t(line)] = text;
        } else {
            block.lines.push_back(text);
            IndexKey(block, int(block.lines.size()) - 1);
        }
        if (header)
            Reparse();
    }
    Changed();
}

bool TIniFile32::IsLine(QByteArrayView line, QByteArrayView key, QByteArrayView value)
{
    // Comparing sizes first keeps line[key.size()] in range. "a = 1" is not the same line as "a=1"
    // and gets rewritten.
    return line.size() == key.size() + 1 + value.size() && line.startsWith(key) &&
           line[key.size()] == '=' && line.endsWith(value);
}

void TIniFile32::WriteInteger(const QByteArray &section, const QByteArray &key, qint32 value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TIniFile32::WriteBool(const QByteArray &section, const QByteArray &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// Removes the first line with the key; if the key repeats, the next one is then found.
void TIniFile32::DeleteKey(const QByteArray &section, const QByteArray &key)
{
    const int b = FindBlock(section);
    if (b < 0 || key.isEmpty())
        return;
    Block &block = m_blocks[size_t(b)];
    const int line = FindKeyLine(block, key);
    if (line < 0)
        return;
    DropLine(block.lines[size_t(line)]);
    block.lines.erase(block.lines.begin() + line);
    // The lines after the erased one moved up, so the positions in the index are stale.
    block.keysIndexed = false;
    Changed();
}

void TIniFile32::EraseSection(const QByteArray &section)
{
    const int b = FindBlock(section);
    if (b < 0)
        return;
    // Asked before the erase. A section at the very top goes without a trace; any other leaves one
    // empty line at the end of the block before it.
    const bool wasFirstLine = b == 1 && m_blocks[0].lines.empty();
    for (const Line line : m_blocks[size_t(b)].lines)
        DropLine(line);
    m_blocks.erase(m_blocks.begin() + b);
    if (!wasFirstLine) {
        m_blocks[size_t(b) - 1].lines.push_back(Line());
        m_blocks[size_t(b) - 1].keysIndexed = false;
    }
    Reindex();
    Changed();
}

qsizetype TIniFile32::LineCount() const
{
    qsizetype count = 0;
    for (const Block &block : m_blocks)
        count += qsizetype(block.lines.size());
    return count;
}

// Ends each line with CR LF, the last one included, whatever ended it in the file that was read.
QByteArray TIniFile32::Content() const
{
    qsizetype size = 0;
    for (const Block &block : m_blocks)
        for (const Line line : block.lines)
            size += line.size + 2;
    QByteArray out;
    out.reserve(size);
    for (const Block &block : m_blocks) {
        for (const Line line : block.lines) {
            out += Text(line);
            out += "\r\n";
        }
    }
    return out;
}

void TIniFile32::Changed()
{
    m_blockFirstLine.clear();
    // A document cut at a NUL is not deferred: SaveToFile then throws at the first change instead
    // of at the end of the batch.
    if (m_batchDepth > 0 && !m_truncatedAtNul) {
        m_pendingWrite = true;
        return;
    }
    SaveToFile();
}

void TIniFile32::SaveToFile()
{
    if (m_truncatedAtNul) {
        throw FileError(
            QStringLiteral("Cannot write file \"%1\". It holds a NUL byte (it may be a UTF-16 "
                           "file); writing it back would lose everything after that byte.")
                .arg(m_fileName));
    }
    // Through a link, the file it points to is replaced and the link stays.
    const QFileInfo link(m_fileName);
    // A file of ours is passed on as the link itself, so that WriteFileAtomically can judge where
    // the link leads.
    const QString target =
        link.isSymLink() && m_rule == WriteRule::LanguageFile ? link.symLinkTarget() : m_fileName;
    const QFileInfo info(target);
    // Root ignores permission bits; a file or folder the user marked read-only stays untouched
    // all the same.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
        throw FileError(
            QStringLiteral("Cannot create file \"%1\". The file is read-only.").arg(m_fileName));
    }
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && !(folder.permissions() & QFileDevice::WriteOwner)) {
        throw FileError(
            QStringLiteral("Cannot create file \"%1\". The folder is read-only.").arg(m_fileName));
    }
    if (info.isDir()) {
        throw FileError(
            QStringLiteral("Cannot create file \"%1\". It is a folder.").arg(m_fileName));
    }
    QByteArray content = Content();
    const AtomicWrite written = WriteFileAtomically(target, content, m_fileName, m_rule);
    if (!written.ok())
        throw FileError(written.error);
    // Updated only after a successful write, so after a failure it still holds what it held
    // before.
    m_written = std::move(content);
}

TIniFile32::WriteBatch::WriteBatch(TIniFile32 &store) : m_store(&store)
{
    ++m_store->m_batchDepth;
}

void TIniFile32::WriteBatch::commit()
{
    if (!m_store)
        return;
    TIniFile32 *store = m_store;
    m_store = nullptr;
    // m_store is already null here, so neither a second commit nor the destructor counts down
    // again, even if the save throws. In nested batches only the outermost commit writes.
    if (--store->m_batchDepth == 0 && store->m_pendingWrite) {
        store->m_pendingWrite = false;
        store->SaveToFile();
    }
}

TIniFile32::WriteBatch::~WriteBatch()
{
    // Without commit() (the caller's operation failed) nothing is written.
    if (m_store)
        --m_store->m_batchDepth;
}
