#include "phrasetable.h"

#include "utf8.h"

#include <cstring>

namespace {

// Large enough that a load's edits take few blocks, small enough that a table with a handful
// of edits does not hold much it never uses.
constexpr qsizetype BlockSize = 64 * 1024;
// The blocks are copied into fresh ones when more than this much of them is dead and the dead
// outweigh the live: a Replace All of every row, undone and done again, would otherwise grow
// the blocks without end.
constexpr qsizetype WasteLimit = 8 * 1024 * 1024;

} // namespace

PhraseTable::PhraseTable() : m_rows(1) {}

PhraseTable::PhraseTable(const PhraseTable &other)
    : m_rows(other.m_rows), m_loaded(other.m_loaded), m_written(other.m_written),
      m_loadedRows(other.m_loadedRows), m_files(other.m_files), m_blocks(other.m_blocks),
      m_ownedBytes(other.m_ownedBytes), m_deadBytes(other.m_deadBytes)
{
    // The copy never writes into a block it shares: it starts a block of its own. The original
    // writes behind the bytes the copy can see, never over them.
    m_blockUsed = m_blockSize = 0;
}

PhraseTable &PhraseTable::operator=(const PhraseTable &other)
{
    if (this != &other) {
        PhraseTable copy(other);
        swap(copy);
    }
    return *this;
}

PhraseTable::PhraseTable(PhraseTable &&other) noexcept : m_rows(1)
{
    swap(other);
}

PhraseTable &PhraseTable::operator=(PhraseTable &&other) noexcept
{
    swap(other);
    return *this;
}

PhraseTable::~PhraseTable() = default;

void PhraseTable::swap(PhraseTable &other) noexcept
{
    m_rows.swap(other.m_rows);
    m_loaded.swap(other.m_loaded);
    m_written.swap(other.m_written);
    std::swap(m_loadedRows, other.m_loadedRows);
    m_files.swap(other.m_files);
    m_blocks.swap(other.m_blocks);
    std::swap(m_blockUsed, other.m_blockUsed);
    std::swap(m_blockSize, other.m_blockSize);
    std::swap(m_ownedBytes, other.m_ownedBytes);
    std::swap(m_deadBytes, other.m_deadBytes);
}

QString PhraseTable::decode(Text text)
{
    return text.size == 0 ? QString() : DecodeUtf8(view(text));
}

QString PhraseTable::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return column == 0 ? source(row) : target(row);
}

char *PhraseTable::room(qsizetype size)
{
    if (m_blockSize - m_blockUsed < size) {
        m_blockSize = std::max(BlockSize, size);
        m_blocks.emplace_back(new char[size_t(m_blockSize)]);
        m_blockUsed = 0;
    }
    char *at = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += size;
    return at;
}

PhraseTable::Text PhraseTable::store(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    for (const QByteArray &file : m_files) {
        if (utf8.data() >= file.constData() && utf8.data() + utf8.size() <= file.constEnd())
            return {utf8.data(), quint32(utf8.size()), 0};
    }
    char *at = room(utf8.size());
    std::memcpy(at, utf8.data(), size_t(utf8.size()));
    m_ownedBytes += utf8.size();
    return {at, quint32(utf8.size()), 1};
}

PhraseTable::Text PhraseTable::storeString(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Encoded straight into the block; what the encoding did not use is given back.
    const qsizetype most = text.size() * 3;
    char *at = room(most);
    const qsizetype size = EncodeUtf8Into(text, at);
    m_blockUsed -= most - size;
    m_ownedBytes += size;
    return {at, quint32(size), 1};
}

void PhraseTable::drop(const Text &text)
{
    if (text.owned)
        m_deadBytes += text.size;
}

const PhraseTable::Text &PhraseTable::loaded(int row) const
{
    static const Text none;
    if (row >= m_loadedRows)
        return none;
    return !m_written.empty() && m_written[size_t(row)] ? m_loaded[size_t(row)]
                                                        : m_rows[size_t(row)].target;
}

void PhraseTable::setTargetText(int row, Text text)
{
    Text &target = m_rows[size_t(row)].target;
    if (row < m_loadedRows) {
        if (m_written.empty()) {
            m_loaded.resize(size_t(m_loadedRows));
            m_written.resize(size_t(m_loadedRows));
        }
        if (!m_written[size_t(row)]) {
            // The text at load moves aside and stays alive.
            m_loaded[size_t(row)] = target;
            m_written[size_t(row)] = true;
            target = text;
            compactIfWasteful();
            return;
        }
    }
    drop(target);
    target = text;
    compactIfWasteful();
}

void PhraseTable::setTarget(int row, const QString &text)
{
    setTargetText(row, storeString(text));
}

void PhraseTable::setTargetUtf8(int row, QByteArrayView utf8)
{
    setTargetText(row, store(utf8));
}

void PhraseTable::setHeader(const QString &sourceName, const QString &targetName)
{
    drop(m_rows[0].source);
    drop(m_rows[0].target);
    m_rows[0].source = storeString(sourceName);
    m_rows[0].target = storeString(targetName);
}

void PhraseTable::clearPhrases()
{
    const Row header = m_rows[0];
    PhraseTable empty;
    swap(empty);
    m_rows[0].source = storeString(decode(header.source));
    m_rows[0].target = storeString(decode(header.target));
}

int PhraseTable::appendPhrase(const QString &source, const QString &target)
{
    const int row = rowCount();
    m_rows.push_back({storeString(source), storeString(target)});
    return row;
}

int PhraseTable::appendPhraseUtf8(QByteArrayView source, QByteArrayView target)
{
    const int row = rowCount();
    m_rows.push_back({store(source), store(target)});
    return row;
}

void PhraseTable::keepBytes(const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        m_files.push_back(bytes);
}

void PhraseTable::reserve(int phrases)
{
    m_rows.reserve(size_t(phrases) + 1);
}

void PhraseTable::markLoaded()
{
    for (const Text &text : m_loaded)
        drop(text);
    m_loaded = {};
    m_written = {};
    m_loadedRows = rowCount();
}

void PhraseTable::compactIfWasteful()
{
    if (m_deadBytes < WasteLimit || m_deadBytes < m_ownedBytes - m_deadBytes)
        return;
    // Copies that share the old blocks keep them; this table moves to fresh ones.
    std::vector<std::shared_ptr<char[]>> old;
    old.swap(m_blocks);
    m_blockUsed = m_blockSize = 0;
    m_ownedBytes = m_deadBytes = 0;
    auto move = [this](Text &text) {
        if (!text.owned)
            return;
        char *at = room(text.size);
        std::memcpy(at, text.data, text.size);
        text.data = at;
        m_ownedBytes += text.size;
    };
    for (Row &row : m_rows) {
        move(row.source);
        move(row.target);
    }
    for (size_t i = 0; i < m_written.size(); ++i) {
        if (m_written[i])
            move(m_loaded[i]);
    }
}
