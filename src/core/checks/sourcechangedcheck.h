#pragma once

#include "paircheck.h"

#include <memory>
#include <mutex>

struct StaleKeyList;
struct ReviewRecord;

// "source-changed": one warning per key whose source changed since its translation was
// written or confirmed. The keys are judged by whoever loaded the pair, which hands the list
// over (setStaleKeys) as it would a glossary; without one, or with tracking off, it finds
// nothing.
class SourceChangedCheck : public PairCheck
{
public:
    QString id() const override;
    QString name() const override;
    QString explanation() const override;
    void setStaleKeys(std::shared_ptr<const StaleKeyList> keys);
    void runPair(const PhraseSnapshot &snapshot, const CheckOptions &options,
                 std::vector<RowFindings> &out) const override;
    bool hasWork() const override;

private:
    mutable std::mutex m_mutex; // a scan on another thread reads the list
    std::shared_ptr<const StaleKeyList> m_keys;
};

QString SourceChangedCheckId();
// "The source changed since this was translated; it was: “…”", the old text when known.
QString SourceChangedMessage(const QString &oldSource);

// Leaves out the findings the record says were ignored for their key while its texts stay as
// they were (a finding about the whole row counts for the row's first key). Rows left without
// a finding go.
void DropIgnoredFindings(std::vector<RowFindings> &rows, const PhraseSnapshot &snapshot,
                         const ReviewRecord &record);
// The same over the table and keys as they stand, the first key of each row known
// (FirstKeyOfRows) and the own translations given (key position -> decoded text).
void DropIgnoredFindings(std::vector<RowFindings> &rows, const PhraseTable &table,
                         const PhraseKeyIndex &keys, const QHash<int, QString> &ownTargets,
                         const std::vector<int> &firstKey, const ReviewRecord &record);
