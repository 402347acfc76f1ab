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
    const qsizetype at = line.indexOf(key);
    if (at < 0 || at >= eq)
        return {};
    return trimmed(line.sliced(eq + 1));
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
        value = value * base + digit;
        // Hexadecimal may fill all 32 bits (e.g. $FFFFFFFF = -1); decimal must fit.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL))
            return false;
    }
    if (base == 10) {
        if (negative)
            value = -value;
        if (value > 0x7FFFFFFFLL)
            return false;
        result = qint32(value);
    } else {
        qint32 v = qint32(quint32(value));
        result = negative ? qint32(0u - quint32(v)) : v;
    }
    return true;
}

} // namespace

TIniFile32::TIniFile32(const QString &fileName) : m_fileName(fileName)
{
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
    const QByteArrayView t = trimmed(line);
    return !t.isEmpty() && t.front() == '[' && t.back() == ']';
}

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

TIniFile32::TIniFile32(const QString &fileName, const QByteArray &content) : m_fileName(fileName)
{
    m_blocks.emplace_back();
    Parse(content);
}

void TIniFile32::Parse(QByteArray data)
{
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0) {
        data.truncate(nul);
        m_truncatedAtNul = true;
    }
    m_data = std::move(data);

    // Lines end at CR LF, a lone LF or a lone CR.
    const char *p = m_data.constData();
    const qsizetype n = m_data.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        // Most lines end in LF or CR LF; a lone CR also ends one.
        const void *lf = std::memchr(p + i, '\n', size_t(n - i));
        const qsizetype end = lf ? static_cast<const char *>(lf) - p : n;
        const void *cr = std::memchr(p + i, '\r', size_t(end - i));
        i = cr ? static_cast<const char *>(cr) - p : end;
        // The lines refer into m_data; only lines that are written get storage of their own.
        AppendLine(QByteArray::fromRawData(p + start, i - start));
        if (i < n && p[i] == '\r')
            ++i;
        if (i < n && p[i] == '\n')
            ++i;
    }
}

void TIniFile32::AppendLine(const QByteArray &line)
{
    m_blockFirstLine.clear();
    if (IsSection(line)) {
        m_blocks.emplace_back();
        m_blocks.back().lines.append(line);
        const QByteArray key = line.toLower();
        if (!m_sectionBlock.contains(key)) { // only the first header of a name is reached
            m_sectionBlock.insert(key, int(m_blocks.size()) - 1);
            m_lastSectionValid = false;
        }
        return;
    }
    Block &block = m_blocks.back();
    block.lines.append(line);
    if (block.keysIndexed)
        IndexKey(block, int(block.lines.size()) - 1);
}

void TIniFile32::Reindex()
{
    m_lastSectionValid = false;
    m_sectionBlock.clear();
    for (size_t b = 1; b < m_blocks.size(); ++b) {
        const QByteArray key = m_blocks[b].lines.front().toLower();
        if (!m_sectionBlock.contains(key))
            m_sectionBlock.insert(key, int(b));
    }
}

void TIniFile32::Reparse()
{
    std::vector<Block> old;
    old.swap(m_blocks);
    m_blocks.emplace_back();
    m_sectionBlock.clear();
    m_lastSectionValid = false;
    for (const Block &block : old)
        for (const QByteArray &line : block.lines)
            AppendLine(line);
}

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

void TIniFile32::IndexKey(const Block &block, int line)
{
    // The hash keys are views into the line's own bytes, which stay put until the line is
    // replaced (see WriteString).
    const QByteArrayView text(block.lines.at(line));
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return;
    const QByteArrayView name = trimmed(text.first(eq));
    if (!name.isEmpty() && !block.keyLine.contains(name))
        block.keyLine.insert(name, line);
}

int TIniFile32::FindKeyLine(const Block &block, const QByteArray &key) const
{
    if (!block.keysIndexed) {
        block.keyLine.clear();
        block.keyLine.reserve(block.lines.size());
        for (qsizetype i = 1; i < block.lines.size(); ++i)
            IndexKey(block, int(i));
        block.keysIndexed = true;
    }
    return block.keyLine.value(QByteArrayView(key), -1);
}

QByteArrayView TIniFile32::ValueView(const QByteArray &section, const QByteArray &key) const
{
    if (key.isEmpty())
        return {};
    const int b = FindBlock(section);
    if (b < 0)
        return {};
    const Block &block = m_blocks[size_t(b)];
    const int line = FindKeyLine(block, key);
    return line < 0 ? QByteArrayView() : valueOfLine(block.lines[line], key);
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
    return {FirstLineOfBlock(b) + line, QByteArrayView(block.lines[line])};
}

qsizetype TIniFile32::FirstLineOfBlock(int block) const
{
    if (m_blockFirstLine.empty()) {
        m_blockFirstLine.reserve(m_blocks.size());
        qsizetype next = 1;
        for (const Block &each : m_blocks) {
            m_blockFirstLine.push_back(next);
            next += each.lines.size();
        }
    }
    return m_blockFirstLine[size_t(block)];
}

QByteArray TIniFile32::ReadString(const QByteArray &section, const QByteArray &key,
                                  const QByteArray &defaultValue) const
{
    const QByteArrayView value = ValueView(section, key);
    return value.isEmpty() ? defaultValue : value.toByteArray();
}

qint32 TIniFile32::ReadInteger(const QByteArray &section, const QByteArray &key,
                               qint32 defaultValue) const
{
    QByteArray text = ReadString(section, key, QByteArray());
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = '$' + text.mid(2);
    qint32 value;
    return toInt32(text, value) ? value : defaultValue;
}

bool TIniFile32::ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QByteArrayList TIniFile32::ReadSection(const QByteArray &section) const
{
    QByteArrayList keys;
    const int b = FindBlock(section);
    if (b < 0)
        return keys;
    const Block &block = m_blocks[size_t(b)];
    for (qsizetype i = 1; i < block.lines.size(); ++i) {
        QByteArray name = GetName(block.lines[i]);
        if (!name.isEmpty())
            keys.append(std::move(name));
    }
    return keys;
}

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
    firstValue.reserve(block.lines.size());
    for (qsizetype i = 1; i < block.lines.size(); ++i) {
        const QByteArrayView text(block.lines[i]);
        const qsizetype eq = text.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView name = trimmed(text.first(eq));
        if (name.isEmpty())
            continue;
        auto known = firstValue.constFind(name);
        if (known == firstValue.cend())
            known = firstValue.insert(name, trimmed(text.sliced(eq + 1)));
        pairs.emplace_back(name, *known);
        if (lineNumbers)
            lineNumbers->push_back(firstLine + i);
    }
    return pairs;
}

QByteArrayList TIniFile32::ReadSections() const
{
    QByteArrayList names;
    for (size_t b = 1; b < m_blocks.size(); ++b) {
        const QByteArray t = Trim(m_blocks[b].lines.front());
        names.append(Trim(t.mid(1, t.size() - 2)));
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
    for (qsizetype i = 1; i < block.lines.size(); ++i) {
        const QByteArray name = GetName(block.lines[i]);
        if (!name.isEmpty())
            values.append(name + '=' + GetValue(block.lines[i], name));
    }
    return values;
}

void TIniFile32::WriteString(const QByteArray &section, const QByteArray &key,
                             const QByteArray &value)
{
    const int b = FindBlock(section);
    if (b < 0) {
        AppendLine(QByteArray());
        AppendLine('[' + section + ']');
        if (!key.isEmpty())
            AppendLine(key + '=' + value);
    } else if (!key.isEmpty()) {
        Block &block = m_blocks[size_t(b)];
        const int line = FindKeyLine(block, key);
        if (line >= 0 && IsLine(block.lines[line], key, value)) {
            // The line already reads so: it keeps referring into the bytes read, which a save
            // of a file with few changes then holds once.
            Changed();
            return;
        }
        QByteArray text;
        text.reserve(key.size() + 1 + value.size());
        text.append(key).append('=').append(value);
        const bool header = IsSection(text);
        if (line >= 0) {
            // The index refers into the old line: point it at the new one.
            block.keyLine.remove(QByteArrayView(key));
            block.lines[line] = std::move(text);
        } else {
            block.lines.append(std::move(text));
        }
        IndexKey(block, line >= 0 ? line : int(block.lines.size()) - 1);
        if (header)
            Reparse();
    }
    Changed();
}

bool TIniFile32::IsLine(QByteArrayView line, QByteArrayView key, QByteArrayView value)
{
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

void TIniFile32::DeleteKey(const QByteArray &section, const QByteArray &key)
{
    const int b = FindBlock(section);
    if (b < 0 || key.isEmpty())
        return;
    Block &block = m_blocks[size_t(b)];
    const int line = FindKeyLine(block, key);
    if (line < 0)
        return;
    block.lines.removeAt(line);
    block.keysIndexed = false;
    Changed();
}

void TIniFile32::EraseSection(const QByteArray &section)
{
    const int b = FindBlock(section);
    if (b < 0)
        return;
    const bool wasFirstLine = b == 1 && m_blocks[0].lines.isEmpty();
    m_blocks.erase(m_blocks.begin() + b);
    if (!wasFirstLine) {
        m_blocks[size_t(b) - 1].lines.append(QByteArray());
        m_blocks[size_t(b) - 1].keysIndexed = false;
    }
    Reindex();
    Changed();
}

qsizetype TIniFile32::LineCount() const
{
    qsizetype count = 0;
    for (const Block &block : m_blocks)
        count += block.lines.size();
    return count;
}

QByteArray TIniFile32::Content() const
{
    qsizetype size = 0;
    for (const Block &block : m_blocks)
        for (const QByteArray &line : block.lines)
            size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const Block &block : m_blocks) {
        for (const QByteArray &line : block.lines) {
            out += line;
            out += "\r\n";
        }
    }
    return out;
}

void TIniFile32::Changed()
{
    m_blockFirstLine.clear();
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
    const QString target = link.isSymLink() ? link.symLinkTarget() : m_fileName;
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
    const AtomicWrite written = WriteFileAtomically(target, content, m_fileName);
    if (!written.ok())
        throw FileError(written.error);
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
