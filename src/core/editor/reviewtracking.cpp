/*
 * Judges which keys have a stale translation by comparing the hash of each key's present source
 * text with the hash the translation was made for. OpenReviewRecord reads the record, indexes the
 * keys, settles merge conflicts and judges, each step using the results of the one before. Edits
 * confirm keys in memory and note the change for undo, and SaveReviewRecord writes the result
 * beside the target. All of this works on the document's ReviewState, whose per-key vectors are
 * addressed by position in PhraseKeyIndex and so must be rebuilt by IndexReviewKeys when the index
 * changes.
 */
#include "reviewtracking.h"

#include "core/document/ownvalues.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasecodec.h"
#include "editorsession.h"
#include "reviewrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QByteArray SettingsSection = QByteArrayLiteral("Review");

// The name is percent-encoded so that characters such as "=" or a blank cannot break the ini line:
// "a b.lng" gives "Track.a%20b.lng". The folder is left out, so targets of the same file name
// share one setting.
QByteArray trackingKey(const QString &targetFile)
{
    return QByteArrayLiteral("Track.") + QUrl::toPercentEncoding(QFileInfo(targetFile).fileName());
}

// A key without a translation, or one whose baseline is unknown, is not stale: there is nothing to
// compare. Needs sourceHash filled for every position, which IndexReviewKeys does only with
// tracking on.
bool keyIsStale(const PairDocument &doc, int position)
{
    if (!KeyIsTranslated(doc, position))
        return false;
    const std::optional<quint64> made = KeyBaseline(doc, position);
    return made && *made != doc.Review().sourceHash[size_t(position)];
}

// Keeps staleKeys equal to the number of flags set. The early return matters for that: setting a
// flag that is already set must not count the key twice.
void setStale(ReviewState &review, int position, bool stale)
{
    if (review.staleKey[size_t(position)] == stale)
        return;
    review.staleKey[size_t(position)] = stale;
    review.staleKeys += stale ? 1 : -1;
}

} // namespace

std::optional<bool> TrackingSetting(const QString &settingsFile, const QString &targetFile)
{
    if (settingsFile.isEmpty() || targetFile.isEmpty() || !QFileInfo::exists(settingsFile))
        return std::nullopt;
    const QByteArray value =
        TIniFile32(settingsFile).ReadString(SettingsSection, trackingKey(targetFile), {}).trimmed();
    // A missing entry and a blank one both read as never set, so that TrackingWanted can fall back
    // to the folder.
    if (value.isEmpty())
        return std::nullopt;
    // Only "0" switches tracking off; any other text counts as on.
    return value != "0";
}

void WriteTrackingSetting(const QString &settingsFile, const QString &targetFile, bool on)
{
    if (settingsFile.isEmpty() || targetFile.isEmpty())
        return;
    TIniFile32(settingsFile, WriteRule::OurFile)
        .WriteString(SettingsSection, trackingKey(targetFile), on ? "1" : "0");
}

bool TrackingWanted(const QString &settingsFile, const QString &targetFile)
{
    if (targetFile.isEmpty())
        return false;
    // A stored "off" ends the search here too, so it wins over an existing record folder.
    if (const std::optional<bool> set = TrackingSetting(settingsFile, targetFile))
        return *set;
    // The inner QFileInfo yields the folder part of the record's path, and the outer one tests
    // that it is a directory. The record itself need not exist yet.
    return QFileInfo(QFileInfo(ReviewRecordPath(targetFile)).absolutePath()).isDir();
}

void ForgetReviewState(PairDocument &doc)
{
    // Starting from a fresh state resets each field without naming it, so a field added to
    // ReviewState later is cleared as well. Only the settings file is carried over.
    ReviewState fresh;
    fresh.settingsFile = doc.reviewState().settingsFile;
    doc.reviewState() = std::move(fresh);
}

QString OpenReviewRecord(PairDocument &doc, const QString &targetPath)
{
    ForgetReviewState(doc);
    ReviewState &review = doc.reviewState();
    QString message;
    if (!targetPath.isEmpty()) {
        review.recordPath = ReviewRecordPath(targetPath);
        try {
            // Decided before the read, so that a record that cannot be read leaves the tracking
            // choice standing.
            review.tracking = TrackingWanted(review.settingsFile, targetPath);
            // Read with tracking off too: its ignored findings hold, and turning tracking on
            // adopts what it holds.
            review.record = ReadReviewRecord(review.recordPath);
        } catch (const FileError &error) {
            // When the read throws, nothing is assigned and the record stays empty. The problem is
            // kept because SaveReviewRecord must later merge with the file if it has been repaired
            // by then.
            review.recordProblem = error.message();
            message = error.message() + QStringLiteral("\n\n") + RecordKeptAdvice();
        }
    }
    // Comes before the conflicts are resolved, since that step takes the hashes made here when
    // tracking is on.
    IndexReviewKeys(doc);
    if (review.record.conflicts > 0) {
        ResolveRecordConflicts(doc);
        // Lets SaveReviewRecord replace a file that still holds markers, which it otherwise
        // refuses to do.
        review.recordConflicted = true;
        review.recordModified = true;
        message = QStringLiteral("The review record \"%1\" holds %2 left by a git merge. Each key "
                                 "takes the side made for its present source text; a key for "
                                 "which neither side is counts as stale; ignored findings of "
                                 "both sides are kept. Saving writes the resolved record.")
                      .arg(QDir::toNativeSeparators(review.recordPath))
                      .arg(review.record.conflicts == 1
                               ? QStringLiteral("1 conflict")
                               : QStringLiteral("%1 conflicts").arg(review.record.conflicts));
    }
    // Judged last, because resolving conflicts may have changed the confirmed hashes.
    RejudgeStaleKeys(doc);
    return message;
}

QString RecordKeptAdvice()
{
    return QStringLiteral(
        "The file stays as it is and is not overwritten: until it can be read, no key counts "
        "as confirmed by it and the confirmations of this session are not recorded. Restore "
        "it from version control (git checkout -- FILE) or remove it, then open the pair "
        "again.");
}

void ResolveRecordConflicts(PairDocument &doc)
{
    ReviewRecord &record = doc.reviewState().record;
    const std::vector<quint64> &hashes = doc.reviewState().sourceHash;
    const PhraseKeyIndex &index = doc.PhraseKeyIndex();
    const int rows = doc.PhraseTable().rowCount();
    // Stops as soon as the last differing key is settled, so a few conflicts near the top do not
    // cost a walk over the whole index.
    for (size_t position = 0; position < index.size() && !record.otherSide.isEmpty(); ++position) {
        const QByteArray id = ReviewKeyId(index[position]);
        const auto other = record.otherSide.constFind(id);
        if (other == record.otherSide.cend())
            continue;
        const int row = index.phrase(position) + 1;
        if (row < 1 || row >= rows)
            continue;
        // Without tracking no hashes were made: the few keys in conflict are hashed here.
        const quint64 present =
            hashes.size() == index.size()
                ? hashes[position]
                : SourceTextHash(DecodePhraseText(doc.PhraseTable().source(row)));
        // Say the first side holds hash A and the second B. If the present source hashes to B, B
        // replaces A as confirmed; if it hashes to A or to some C, A stays, and with C the key
        // then differs from its source and is stale.
        if (*other == present)
            record.confirmed.insert(id, *other);
        // Erased last, as the iterator is still read above and is invalid afterwards.
        record.otherSide.erase(other);
    }
    // Keys the source no longer has are left out of the next write anyway.
    record.otherSide.clear();
}

// Groups key positions by row with a counting sort: count the keys per row, turn the counts into
// start offsets, then place each position. With 4 table rows and keys 0, 1, 2 on rows 2, 1, 2,
// rowKeyStart becomes 0,0,1,3,3 and rowKeys 1,0,2, so row 2 owns the entries from 1 up to 3. Keys
// whose row lies outside the table are in no group and keep hash 0.
void IndexReviewKeys(PairDocument &doc)
{
    ReviewState &review = doc.reviewState();
    const PhraseKeyIndex &index = doc.PhraseKeyIndex();
    const int rows = doc.PhraseTable().rowCount();
    // Hashing decodes every source text, a quarter of a large load: only judging needs the
    // hashes, so they wait until tracking is on (JudgeStaleKeys makes them then).
    const bool hash = review.tracking;
    review.sourceHash.assign(hash ? index.size() : 0, 0);
    review.rowKeyStart.assign(size_t(rows) + 1, 0);
    // Several keys can share a row, so the hash is made once per row and copied to each of its
    // keys. The separate flag is needed because 0 is itself a possible hash.
    std::vector<quint64> rowHash(hash ? size_t(rows) : 0, 0);
    std::vector<bool> hashed(hash ? size_t(rows) : 0, false);
    for (size_t position = 0; position < index.size(); ++position) {
        const int row = index.phrase(position) + 1;
        if (row < 1 || row >= rows)
            continue;
        if (hash) {
            if (!hashed[size_t(row)]) {
                rowHash[size_t(row)] =
                    SourceTextHash(DecodePhraseText(doc.PhraseTable().source(row)));
                hashed[size_t(row)] = true;
            }
            review.sourceHash[position] = rowHash[size_t(row)];
        }
        // Counted one slot further on, so that after the running sum a row's own slot holds its
        // start and the next slot its end.
        ++review.rowKeyStart[size_t(row) + 1];
    }
    for (int row = 1; row <= rows; ++row)
        review.rowKeyStart[size_t(row)] += review.rowKeyStart[size_t(row) - 1];
    review.rowKeys.assign(size_t(review.rowKeyStart[size_t(rows)]), 0);
    // A working copy of the starts that moves on as positions are placed; rowKeyStart itself must
    // stay intact for KeysOfRow. The final end offset is not a row and is left out.
    std::vector<int> next(review.rowKeyStart.begin(), review.rowKeyStart.end() - 1);
    for (size_t position = 0; position < index.size(); ++position) {
        const int row = index.phrase(position) + 1;
        if (row >= 1 && row < rows)
            review.rowKeys[size_t(next[size_t(row)]++)] = int(position);
    }
}

// Gives an empty span for a row outside the index, also before any indexing. The span points into
// rowKeys and must not be held across a call of IndexReviewKeys.
std::span<const int> KeysOfRow(const PairDocument &doc, int row)
{
    const ReviewState &review = doc.Review();
    if (row < 0 || size_t(row) + 1 >= review.rowKeyStart.size())
        return {};
    const int begin = review.rowKeyStart[size_t(row)];
    const int end = review.rowKeyStart[size_t(row) + 1];
    return std::span<const int>(review.rowKeys).subspan(size_t(begin), size_t(end - begin));
}

bool KeyIsTranslated(const PairDocument &doc, int keyPosition)
{
    // A kept own value decides alone: if it is empty, the key counts as untranslated even when its
    // row has text.
    if (const QByteArray *own = KeptOwnValue(doc, keyPosition))
        return !own->isEmpty();
    const int row = doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1;
    return doc.PhraseTable().hasTarget(row);
}

// Picks the text the same way as KeyIsTranslated, own value first and then the row. The two must
// stay in step, or KeyNeedsReview would compare a mark with a text the key does not use.
quint64 MarkedKeyHash(const PairDocument &doc, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(doc, keyPosition))
        return MarkedTextHash(*own);
    return MarkedTextHash(
        doc.PhraseTable().targetUtf8(doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1));
}

bool KeyNeedsReview(const PairDocument &doc, int keyPosition)
{
    const auto &marks = doc.Review().record.needsReview;
    // Spares building an id for each key when there are no marks, as DropLapsedMarks asks for
    // every key in turn.
    if (marks.isEmpty())
        return false;
    const auto mark = marks.constFind(ReviewKeyId(doc.PhraseKeyIndex()[size_t(keyPosition)]));
    // The hash comparison makes a mark lapse by itself once the translation changes, and an empty
    // translation never needs review even if its hash matches.
    return mark != marks.cend() && *mark == MarkedKeyHash(doc, keyPosition) &&
           KeyIsTranslated(doc, keyPosition);
}

bool DropLapsedMarks(PairDocument &doc)
{
    ReviewState &review = doc.reviewState();
    if (review.record.needsReview.isEmpty())
        return false;
    // Built by walking the index, so marks of keys the source no longer has are dropped too. What
    // is kept is a subset of the old marks, so comparing sizes is enough to tell whether any went.
    QHash<QByteArray, quint64> kept;
    for (size_t position = 0; position < doc.PhraseKeyIndex().size(); ++position)
        if (KeyNeedsReview(doc, int(position))) {
            QByteArray id = ReviewKeyId(doc.PhraseKeyIndex()[position]);
            kept.insert(id, review.record.needsReview.value(id));
        }
    const bool dropped = kept.size() != review.record.needsReview.size();
    review.record.needsReview = std::move(kept);
    return dropped;
}

// A confirmation in the record wins over the baseline. The record is looked up by key id, the
// baseline by position, so the latter is only valid for the index it was made with.
std::optional<quint64> KeyBaseline(const PairDocument &doc, int keyPosition)
{
    const ReviewState &review = doc.Review();
    const auto confirmed =
        review.record.confirmed.constFind(ReviewKeyId(doc.PhraseKeyIndex()[size_t(keyPosition)]));
    if (confirmed != review.record.confirmed.cend())
        return *confirmed;
    const auto baseline = review.baseline.constFind(keyPosition);
    if (baseline != review.baseline.cend())
        return *baseline;
    return std::nullopt;
}

void RejudgeStaleKeys(PairDocument &doc)
{
    ReviewState &review = doc.reviewState();
    const int keys = int(doc.PhraseKeyIndex().size());
    review.staleKey.assign(size_t(keys), false);
    review.staleKeys = 0;
    // With tracking off, or hashes not made for this index, every key is left as not stale;
    // reading sourceHash here would run past its end.
    if (!review.tracking || review.sourceHash.size() != size_t(keys))
        return;
    for (int position = 0; position < keys; ++position)
        setStale(review, position, keyIsStale(doc, position));
}

// Relies on staleKey and sourceHash matching the present index, so a full RejudgeStaleKeys has to
// come first after a load.
void RejudgeRow(PairDocument &doc, int row)
{
    if (!doc.reviewState().tracking)
        return;
    for (const int position : KeysOfRow(doc, row))
        setStale(doc.reviewState(), position, keyIsStale(doc, position));
}

// Needs the hashes made, as sourceHash is read unchecked. With 5 recorded and a source now hashing
// to 9, it returns before 5 and after 9; for a key not yet recorded, before is empty. The caller
// must judge the key again, as its stale flag is not touched here.
std::optional<ReviewChange> ConfirmKey(PairDocument &doc, int keyPosition)
{
    ReviewState &review = doc.reviewState();
    const QByteArray id = ReviewKeyId(doc.PhraseKeyIndex()[size_t(keyPosition)]);
    const quint64 now = review.sourceHash[size_t(keyPosition)];
    const auto known = review.record.confirmed.constFind(id);
    std::optional<quint64> before;
    if (known != review.record.confirmed.cend()) {
        if (*known == now)
            return std::nullopt;
        // Copied out before the insert below overwrites the value.
        before = *known;
    }
    review.record.confirmed.insert(id, now);
    review.recordModified = true;
    return ReviewChange{id, before, now};
}

bool ConfirmKey(EditorSession &state, int keyPosition)
{
    const std::optional<ReviewChange> change = ConfirmKey(state.doc(), keyPosition);
    if (!change)
        return false;
    EditHistory::OpenStep &open = state.History.openStep();
    // Without an open step the confirmation still stands in the record but cannot be undone with a
    // step.
    if (open.depth > 0) {
        const auto at = open.reviewPosition.constFind(change->keyId);
        if (at == open.reviewPosition.cend()) {
            open.reviewPosition.insert(change->keyId, open.step.reviews.size());
            open.step.reviews.push_back(*change);
        } else {
            // A key confirmed again in the same step keeps its first before and takes the new
            // after: 5 to 9 and then 9 to 12 is undone as 12 to 5.
            open.step.reviews[*at].after = change->after;
        }
    }
    return true;
}

void ConfirmEditedRow(EditorSession &state, int row)
{
    if (!state.doc().reviewState().tracking)
        return;
    // An emptied row confirms nothing, yet its keys are judged below all the same, since a key
    // that lost its translation is no longer stale.
    if (state.doc().PhraseTable().hasTarget(row))
        for (const int position : KeysOfRow(state.doc(), row))
            ConfirmKey(state, position);
    RejudgeRow(state.doc(), row);
}

void ApplyReviewChanges(PairDocument &doc, const std::vector<ReviewChange> &changes, bool back)
{
    ReviewRecord &record = doc.reviewState().record;
    for (const ReviewChange &change : changes) {
        // An empty value means the key had no entry at that point, so undoing a first confirmation
        // removes the entry instead of storing a hash.
        const std::optional<quint64> &value = back ? change.before : change.after;
        if (value)
            record.confirmed.insert(change.keyId, *value);
        else
            record.confirmed.remove(change.keyId);
    }
    // Undo counts as a change as well, since a save may have written the other value in the
    // meantime.
    if (!changes.empty())
        doc.reviewState().recordModified = true;
}

void SaveReviewRecord(PairDocument &doc)
{
    ReviewState &review = doc.reviewState();
    if (doc.TargetFileName().isEmpty())
        return;
    const QString path = ReviewRecordPath(doc.TargetFileName());
    // False after a save under another name: the record then has to be written at its new place
    // even if nothing in it changed.
    const bool samePlace = path == review.recordPath;
    // A mark whose translation changed since is news for the record.
    if (DropLapsedMarks(doc))
        review.recordModified = true;
    if (!review.tracking) {
        // Ignored findings go into a record that exists; none is made while tracking is off.
        if (!review.recordModified || !samePlace || !QFileInfo::exists(path))
            return;
    } else if (!review.recordModified && samePlace && QFileInfo::exists(path)) {
        return;
    }
    // What the file holds now decides whether it may be replaced: a damaged record, or one a
    // merge left conflicts in while the pair was open, is never overwritten.
    ReviewRecord onDisk;
    try {
        // A file that does not exist reads as an empty record, so the first save passes the checks
        // below.
        onDisk = ReadReviewRecord(path);
    } catch (const FileError &error) {
        throw FileError(error.message() + QStringLiteral("\n\n") + RecordKeptAdvice());
    }
    if (onDisk.conflicts > 0 && !(review.recordConflicted && samePlace))
        throw FileError(QStringLiteral("The review record \"%1\" holds git conflict markers that "
                                       "were not there when the pair was opened; it was not "
                                       "overwritten. Open the pair again to resolve them.")
                            .arg(QDir::toNativeSeparators(path)));
    if (!review.recordProblem.isEmpty() && samePlace) {
        // Unreadable at load, repaired since: what it holds stays, this session's on top.
        MergeRecordSides(review.record, onDisk);
        review.record.otherSide.clear();
    }
    WriteReviewRecord(path, review.record, doc.PhraseKeyIndex());
    // Reached only when the write did not throw, so after a failure the record still counts as
    // modified and the next save tries again.
    review.recordPath = path;
    review.recordModified = false;
    review.recordProblem.clear();
    review.recordConflicted = false;
}
