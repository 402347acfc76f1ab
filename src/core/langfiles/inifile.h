#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>

#include "atomicfile.h"
#include "inikeytable.h"

#include <vector>

// The INI document store: one instance stands for one file for the length of one task.
//
// The document is kept as a list of byte lines. Texts are bytes; nothing is converted.
// Lookups go through an index (section name -> block, key -> first line of its block),
// so reading and writing N keys costs O(N).
//
// Every write replaces the file atomically. Writes made inside a WriteBatch are
// collected and written once when the outermost batch ends; the bytes equal those
// that the same single writes would have left.
//
// A file whose reading stopped at a NUL byte is never written back: any write fails
// with a FileError, so the unread tail is never lost.
class TIniFile32
{
public:
    // Reads the file when it exists; throws FileError when it exists but cannot be read.
    // Settings files are ours (WriteRule::OurFile): never written through a link that leaves
    // their folder.
    explicit TIniFile32(const QString &fileName, WriteRule rule = WriteRule::LanguageFile);
    // A store over `content` as if it had been read from `fileName`; nothing is read. For the
    // fuzz targets, which would otherwise spend their time in the file system.
    TIniFile32(const QString &fileName, const QByteArray &content);
    TIniFile32(const TIniFile32 &) = delete;
    TIniFile32 &operator=(const TIniFile32 &) = delete;

    const QString &FileName() const { return m_fileName; }
    // True when reading stopped at a NUL byte; such a store refuses every write.
    bool TruncatedAtNul() const { return m_truncatedAtNul; }

    QByteArray ReadString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue) const;
    // The value ReadString reads, without a copy: a view into the store's own line, valid
    // until the next write. Empty where ReadString would give its default.
    QByteArrayView ValueView(const QByteArray &section, const QByteArray &key) const;
    qint32 ReadInteger(const QByteArray &section, const QByteArray &key, qint32 defaultValue) const;
    bool ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const;
    // The section's keys in file order (repeated keys as often as they occur).
    QByteArrayList ReadSection(const QByteArray &section) const;
    // The section's keys in file order, each with the value ReadString gives it (a repeated
    // key reads its first line's value), as views into the store's lines: valid until the
    // next write. One pass over the section, without building its key index.
    // With `lineNumbers`, each pair's 1-based line number in the document goes there too.
    std::vector<std::pair<QByteArrayView, QByteArrayView>>
    ReadSectionPairs(const QByteArray &section,
                     std::vector<qsizetype> *lineNumbers = nullptr) const;
    // The line ReadString reads a key from: its 1-based number in the document (0 when the
    // key is not there) and its text, a view valid until the next write.
    struct KeyLine
    {
        qsizetype number = 0;
        QByteArrayView text;
    };
    KeyLine FindKey(const QByteArray &section, const QByteArray &key) const;
    // The names of all header lines in file order (repeated headers too).
    QByteArrayList ReadSections() const;
    // key=value for every key line of the section.
    QByteArrayList ReadSectionValues(const QByteArray &section) const;

    // The writes throw FileError when the file cannot be written; the change stays in
    // memory but not on disk, and the file on disk is left as it was.
    void WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void WriteInteger(const QByteArray &section, const QByteArray &key, qint32 value);
    void WriteBool(const QByteArray &section, const QByteArray &key, bool value);
    void DeleteKey(const QByteArray &section, const QByteArray &key);
    void EraseSection(const QByteArray &section);

    // The bytes as read (empty for a file that did not exist); valid only while the store
    // has not stopped at a NUL byte, when they are the whole file.
    const QByteArray &BytesRead() const { return m_data; }
    // The bytes of the last write to the file, shared, not copied.
    const QByteArray &BytesWritten() const { return m_written; }

    // The number of lines of the document.
    qsizetype LineCount() const;

    // The document as it would be written: every line followed by CR LF.
    QByteArray Content() const;

    // Groups writes: the file is written once, when the outermost batch ends.
    class WriteBatch
    {
    public:
        explicit WriteBatch(TIniFile32 &store);
        // A batch that ends without commit() writes nothing; the changes stay in memory.
        ~WriteBatch();
        // Ends the batch and, when it is the outermost one, writes the file if anything
        // changed. Throws FileError when the file cannot be written.
        void commit();
        WriteBatch(const WriteBatch &) = delete;
        WriteBatch &operator=(const WriteBatch &) = delete;

    private:
        TIniFile32 *m_store;
    };

    // Line-level helpers, public for tests.
    static QByteArray Trim(const QByteArray &text);
    static QByteArray GetName(const QByteArray &line);
    static QByteArray GetValue(const QByteArray &line, const QByteArray &key);
    static bool IsSection(const QByteArray &line);
    // True when the line "key=value" would read back as a section header.
    static bool IsKeyLineHeader(const QByteArray &key, const QByteArray &value);

private:
    // One line of the document, without its line end: `size` bytes at `offset` in the
    // store's bytes, which are the bytes read followed by the store's own bytes (the lines
    // written since). 8 bytes a line, where a list of byte arrays took 24 and more.
    struct Line
    {
        quint32 offset = 0;
        quint32 size = 0;
    };
    // Lines from a header up to the next header. Block 0 holds the lines before the
    // first header and has no header.
    struct Block
    {
        std::vector<Line> lines;     // lines[0] is the header line (except for block 0)
        mutable IniKeyTable keyLine; // key -> first line in `lines`
        mutable bool keysIndexed = false;
    };

    void LoadFromFile();
    void Parse(QByteArray data);
    void SaveToFile();
    void Changed();
    void Reindex();
    // Splits blocks again where a written line reads as a header, as a fresh read would.
    void Reparse();
    int FindBlock(const QByteArray &section) const;                   // -1 when missing
    int FindKeyLine(const Block &block, const QByteArray &key) const; // -1 when missing
    void AppendLine(Line line);
    void IndexKey(const Block &block, int line) const;
    // The 1-based number of the block's first line; counted once after each change.
    qsizetype FirstLineOfBlock(int block) const;
    // True when `line` is exactly key=value.
    static bool IsLine(QByteArrayView line, QByteArrayView key, QByteArrayView value);

    // The line's bytes: a view valid until the next write.
    QByteArrayView Text(Line line) const
    {
        return line.offset < quint32(m_data.size())
                   ? QByteArrayView(m_data.constData() + line.offset, line.size)
                   : QByteArrayView(m_own.constData() + (line.offset - m_data.size()), line.size);
    }
    // A line of its own holding `first` followed by `second`. Throws FileError (and changes
    // nothing) when the store's bytes would pass 4 GiB.
    Line OwnLine(const QByteArray &first, const QByteArray &second = {}, char between = 0);
    // The line is gone from the document; its own bytes are freed at the next compaction.
    void DropLine(Line line);
    // Moves the own bytes of live lines together once dropped ones take half.
    void CompactOwn();

    QString m_fileName;
    WriteRule m_rule = WriteRule::LanguageFile;
    QByteArray m_data;          // the text as read; unwritten lines refer into it
    QByteArray m_own;           // the bytes of lines written since, one after another
    qsizetype m_ownDropped = 0; // bytes in m_own of lines no longer in the document
    QByteArray m_written;
    std::vector<Block> m_blocks;
    mutable std::vector<qsizetype> m_blockFirstLine; // empty until asked for, again after changes
    QHash<QByteArray, int> m_sectionBlock;           // lower-cased exact header line -> first block
    mutable QByteArray m_lastSection;                // the last section looked up, and its block
    mutable int m_lastBlock = -1;
    mutable bool m_lastSectionValid = false;
    bool m_truncatedAtNul = false;
    int m_batchDepth = 0;
    bool m_pendingWrite = false;
};
