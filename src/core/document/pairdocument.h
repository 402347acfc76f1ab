#pragma once

#include "core/document/owntargetvalues.h"
#include "core/document/reviewstate.h"
#include "core/document/version.h"
#include "core/langfiles/phrasetable.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

// What a load makes of a source and a target file, before it becomes a document.
struct PairContents
{
    ::PhraseTable table;
    ::PhraseKeyIndex index;
    // Positions in the index whose target value is not valid UTF-8.
    QSet<int> malformedTargetKeys;
    ::OwnTargetValues ownValues;
    int untranslated = 0;
    QByteArray hostVersion;
    int sourceLangID = 0;
    QString sourceLangName;
    int targetLangID = 0;
    QString targetLangName;
};

// A loaded language pair: the phrase rows, the key index, the keys' own values, the names and
// IDs of both languages and the review state of the target's keys. Its data is its own: it
// changes only through the operations below, and each tells what it changed, so that the
// journal, the views and the checks listen instead of looking.
//
// The window's session (the shown row, the undo history, the disk watch) holds one; the
// command-line tool reads and writes one alone.
class PairDocument : public QObject
{
    Q_OBJECT

public:
    PairDocument() = default;

    const ::PhraseTable &PhraseTable() const { return m_table; }
    const ::PhraseKeyIndex &PhraseKeyIndex() const { return m_index; }
    // Rows whose target is empty, as the commits count them: a typed text is counted when
    // its row is left (see EditHistory::uncounted), so the figure may trail the table.
    int UntranslatedCount() const { return m_untranslated; }
    const QString &SourceFileName() const { return m_sourceFileName; } // full paths
    const QString &TargetFileName() const { return m_targetFileName; } // empty: new language
    int SourceLangID() const { return m_sourceLangID; }
    int TargetLangID() const { return m_targetLangID; }
    const QString &SourceLangName() const { return m_sourceLangName; }
    const QString &TargetLangName() const { return m_targetLangName; }
    const QByteArray &HostVersion() const { return m_hostVersion; }
    const QByteArray &EditorVersion() const { return m_editorVersion; }
    // Positions in the key index whose value in the target file is not valid UTF-8. The save
    // leaves those values alone while their row's target is empty.
    const QSet<int> &MalformedTargetKeys() const { return m_malformedTargetKeys; }
    // SHA-256 of the source's bytes as the load read them (the recovery journal names the
    // source by it); empty when unknown, and then the file is read for it.
    const QByteArray &SourceHash() const { return m_sourceHash; }
    // Keys whose own translation differs from the text their shared row shows.
    const ::OwnTargetValues &OwnTargetValues() const { return m_ownValues; }
    // Which keys' sources changed since they were translated, and the record that says so.
    const ReviewState &Review() const { return m_review; }

    // A pair taken in as a whole (a load): every row, key and count is new.
    void take(PairContents &&contents);
    // A copy of the rows, keys, counts and names (the review state stays here). Cheap: the
    // copy shares the texts' bytes.
    PairContents copyContents() const;
    void setFileNames(const QString &source, const QString &target);
    void setTargetFileName(const QString &target);
    void setTargetLanguage(int id, const QString &name);
    void setSourceHash(const QByteArray &hash) { m_sourceHash = hash; }
    // The target was written to another file: every key's value is readable there.
    void forgetMalformedTargetKeys() { m_malformedTargetKeys.clear(); }

    // A phrase row added at the end of a table being built; an empty target counts.
    int appendPhrase(const QString &source, const QString &target);
    // The present texts become those of the load, which "changed in this session" compares with.
    void markTextsLoaded() { m_table.markLoaded(); }

    // A row's target text, as the table stores it; the count is the commit's to settle.
    void setRowTarget(int row, const QString &text);
    // The one home of the untranslated count's rule: a row counts while its target is empty.
    void countTargetChange(const QString &before, const QString &after)
    {
        addToUntranslatedCount(int(after.isEmpty()) - int(before.isEmpty()));
    }
    // A commit settles what typing changed (+1, -1 or 0); undo sets the count of a step.
    void addToUntranslatedCount(int delta);
    void setUntranslatedCount(int count);

    // The own values of a row's keys, set from `values` (position -> value, as in the file)
    // once the row has its text: a value that differs from what the save writes for the row's
    // present text becomes the key's own, the row's other own values go.
    void setOwnValuesOfRow(int row, const std::vector<int> &keys,
                           const QHash<int, QByteArray> &values);
    // Said once per row, at the first commit of a changed text into a row with own values.
    QString ownValuesNotice(int row);

    // Our settings file, where "Track Source Changes" is remembered per target; set by the
    // window at start and kept across loads.
    void setTrackingSettingsFile(const QString &path) { m_review.settingsFile = path; }

    // The review state belongs to the review record's functions (reviewtracking.h and
    // src/core/review), which keep its hashes in step with the rows and keys.
    ReviewState &reviewState() { return m_review; }

signals:
    // Emitted after the change.
    void rowChanged(int row);
    void pairTaken();
    void untranslatedCountChanged(int count);
    void targetLanguageChanged();
    void fileNamesChanged();

private:
    ::PhraseTable m_table;
    ::PhraseKeyIndex m_index;
    int m_untranslated = 0;
    QString m_sourceFileName;
    QString m_targetFileName;
    int m_sourceLangID = 0;
    int m_targetLangID = 0;
    QString m_sourceLangName;
    QString m_targetLangName;
    QByteArray m_hostVersion;
    QByteArray m_editorVersion = GlossmithVersion;
    QSet<int> m_malformedTargetKeys;
    QByteArray m_sourceHash;
    ::OwnTargetValues m_ownValues;
    ReviewState m_review;
};
