#pragma once

#include <QString>

#include <vector>

// The two-column table of stored phrase texts. Row 0 is the header (source and target
// language names); rows 1..N hold one distinct source text each (column 0) beside its
// target text (column 1).
class PhraseTable
{
public:
    PhraseTable() : m_rows(1) {}

    int rowCount() const { return int(m_rows.size()); }
    int phraseCount() const { return rowCount() - 1; }

    // A cell never written, also one past the last row, reads as empty.
    QString cell(int column, int row) const;
    const QString &source(int row) const { return m_rows[size_t(row)].source; }
    const QString &target(int row) const { return m_rows[size_t(row)].target; }
    void setTarget(int row, const QString &text);
    // The target text a row had when the file was loaded (see markLoaded); empty for rows
    // added since.
    const QString &loadedTarget(int row) const;
    bool targetChanged(int row) const { return target(row) != loadedTarget(row); }
    // The present target texts become the texts at load. The texts at load get room of their
    // own only once a row is written after this, so a load holds each text once.
    void markLoaded();

    void setHeader(const QString &sourceName, const QString &targetName);

    // Drops every phrase row; the header stays.
    void clearPhrases();
    // Appends a phrase row and returns its row number.
    int appendPhrase(const QString &source, const QString &target);
    void reserve(int phrases);

    void swap(PhraseTable &other) noexcept
    {
        m_rows.swap(other.m_rows);
        m_loaded.swap(other.m_loaded);
        m_written.swap(other.m_written);
        std::swap(m_loadedRows, other.m_loadedRows);
    }

private:
    struct Row
    {
        QString source;
        QString target;
    };
    std::vector<Row> m_rows;
    // For rows below m_loadedRows written since markLoaded (m_written), the text at load;
    // both empty until the first such write.
    std::vector<QString> m_loaded;
    std::vector<bool> m_written;
    int m_loadedRows = 0;
};

// One entry per source key that yields a phrase: section and key, bound to a phrase number
// (row - 1). Section and key are kept apart, so a ":" in either never misplaces a write.
struct PhraseKey
{
    QByteArray section;
    QByteArray key;
    int phrase = 0;
    QByteArray text() const { return section + ':' + key; }
};
using PhraseKeyIndex = std::vector<PhraseKey>;
