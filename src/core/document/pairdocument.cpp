/*
 * Changes the document's data and emits the matching signal afterwards, so a listener already
 * reads the new state. A load replaces the contents in one step under a single signal, while later
 * edits go row by row. Text and untranslated count change separately, except when a phrase is
 * appended.
 */
#include "pairdocument.h"

void PairDocument::take(PairContents &&contents)
{
    m_table.swap(contents.table);
    m_index = std::move(contents.index);
    m_malformedTargetKeys = std::move(contents.malformedTargetKeys);
    m_ownValues = std::move(contents.ownValues);
    m_untranslated = contents.untranslated;
    m_hostVersion = contents.hostVersion;
    m_sourceLangID = contents.sourceLangID;
    m_sourceLangName = contents.sourceLangName;
    m_targetLangID = contents.targetLangID;
    m_targetLangName = contents.targetLangName;
    // The old hash named the previous source, so a new one must be set after this call. File names
    // and review state also stay as they were.
    m_sourceHash.clear();
    emit pairTaken();
}

PairContents PairDocument::copyContents() const
{
    // Mirrors the fields that take() moves in; a field added to PairContents has to be handled in
    // both.
    PairContents contents;
    contents.table = m_table;
    contents.index = m_index;
    contents.malformedTargetKeys = m_malformedTargetKeys;
    contents.ownValues = m_ownValues;
    contents.untranslated = m_untranslated;
    contents.hostVersion = m_hostVersion;
    contents.sourceLangID = m_sourceLangID;
    contents.sourceLangName = m_sourceLangName;
    contents.targetLangID = m_targetLangID;
    contents.targetLangName = m_targetLangName;
    return contents;
}

void PairDocument::setFileNames(const QString &source, const QString &target)
{
    m_sourceFileName = source;
    m_targetFileName = target;
    emit fileNamesChanged();
}

void PairDocument::setTargetFileName(const QString &target)
{
    m_targetFileName = target;
    emit fileNamesChanged();
}

void PairDocument::setTargetLanguage(int id, const QString &name)
{
    if (id == m_targetLangID && name == m_targetLangName)
        return;
    m_targetLangID = id;
    m_targetLangName = name;
    emit targetLanguageChanged();
}

int PairDocument::appendPhrase(const QString &source, const QString &target)
{
    const int row = m_table.appendPhrase(source, target);
    // "x" stands for any text that is not empty: an empty target adds 1 - 0 = 1, a filled one 0.
    countTargetChange(QStringLiteral("x"), target);
    emit rowChanged(row);
    return row;
}

void PairDocument::setRowTarget(int row, const QString &text)
{
    // Leaves the untranslated count alone, so the caller must settle it.
    m_table.setTarget(row, text);
    emit rowChanged(row);
}

void PairDocument::addToUntranslatedCount(int delta)
{
    if (delta != 0)
        setUntranslatedCount(m_untranslated + delta);
}

void PairDocument::setUntranslatedCount(int count)
{
    if (count == m_untranslated)
        return;
    m_untranslated = count;
    emit untranslatedCountChanged(count);
}
