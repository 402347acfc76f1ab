#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "phrasekeyindex.h"

#include <memory>
#include <vector>

// The two-column table of stored phrase texts. Row 0 is the header (source and target
// language names); rows 1..N hold one distinct source text each (column 0) beside its
// target text (column 1).
//
// Texts are kept as the UTF-8 the files hold, not as decoded strings: a load of 200,000 keys
// would otherwise make some 330,000 strings of their own. Texts read from a file are views
// into that file's bytes, which the table keeps; texts written since live in blocks of the
// table's own. A text is decoded only when it is asked for as a QString.
//
// Copies share the bytes and are cheap (one array of views), so a worker can take one.
class PhraseTable
{
public:
    PhraseTable();
    PhraseTable(const PhraseTable &other);
    PhraseTable &operator=(const PhraseTable &other);
    PhraseTable(PhraseTable &&other) noexcept;
    PhraseTable &operator=(PhraseTable &&other) noexcept;
    ~PhraseTable();

    int rowCount() const { return int(m_rows.size()); }
    int phraseCount() const { return rowCount() - 1; }

    // A cell never written, also one past the last row, reads as empty.
    QString cell(int column, int row) const;
    QString source(int row) const { return decode(m_rows[size_t(row)].source); }
    QString target(int row) const { return decode(m_rows[size_t(row)].target); }
    // The stored texts as UTF-8, without decoding; valid until the row's text is set again.
    QByteArrayView sourceUtf8(int row) const { return view(m_rows[size_t(row)].source); }
    QByteArrayView targetUtf8(int row) const { return view(m_rows[size_t(row)].target); }
    bool hasTarget(int row) const { return m_rows[size_t(row)].target.size != 0; }
    void setTarget(int row, const QString &text);
    // `utf8` must be well-formed (IsWellFormedUtf8).
    void setTargetUtf8(int row, QByteArrayView utf8);
    // The target text a row had when the file was loaded (see markLoaded); empty for rows
    // added since.
    QString loadedTarget(int row) const { return decode(loaded(row)); }
    bool targetChanged(int row) const { return targetUtf8(row) != view(loaded(row)); }
    // The present target texts become the texts at load.
    void markLoaded();

    void setHeader(const QString &sourceName, const QString &targetName);

    // Drops every phrase row; the header stays.
    void clearPhrases();
    // Appends a phrase row and returns its row number.
    int appendPhrase(const QString &source, const QString &target);
    // The same for well-formed UTF-8 texts. Texts inside bytes given to keepBytes stay views
    // into them; others are copied.
    int appendPhraseUtf8(QByteArrayView source, QByteArrayView target);
    // Keeps `bytes` (shared, not copied) for as long as the table or a copy of it lives.
    void keepBytes(const QByteArray &bytes);
    void reserve(int phrases);

    void swap(PhraseTable &other) noexcept;

private:
    struct Text
    {
        const char *data = nullptr;
        quint32 size = 0;
        quint32 owned = 0; // 1 when the bytes are in the table's own blocks
    };
    struct Row
    {
        Text source;
        Text target;
    };

    static QByteArrayView view(Text text) { return {text.data, qsizetype(text.size)}; }
    static QString decode(Text text);
    const Text &loaded(int row) const;
    Text store(QByteArrayView utf8);
    Text storeString(const QString &text);
    char *room(qsizetype size);
    void drop(const Text &text);
    void setTargetText(int row, Text text);
    void compactIfWasteful();

    std::vector<Row> m_rows;
    // For rows below m_loadedRows written since markLoaded (m_written), the text at load;
    // both empty until the first such write.
    std::vector<Text> m_loaded;
    std::vector<bool> m_written;
    int m_loadedRows = 0;

    // The files' bytes that texts point into.
    std::vector<QByteArray> m_files;
    // The table's own blocks. Bytes once written in a block never change, so copies (and
    // workers holding them) read them safely while this table writes behind them.
    std::vector<std::shared_ptr<char[]>> m_blocks;
    qsizetype m_blockUsed = 0;
    qsizetype m_blockSize = 0;
    qsizetype m_ownedBytes = 0; // written into blocks
    qsizetype m_deadBytes = 0;  // of those, no longer referred to
};
