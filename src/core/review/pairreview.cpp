/*
 * Loads a pair into the document and layers its review state on top, the record first, then the
 * version history, then the judging, while gathering problems and notices in the result.
 */
#include "pairreview.h"

#include "stalekeys.h"

#include "core/editor/editorsession.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/history/sourcehistory.h"

#include <QFileInfo>

PairReview ReviewPair(PairDocument &doc, LanguagePair pair, const QString &sourcePath,
                      const QString &targetPath, bool track)
{
    PairReview told;
    doc.take(std::move(pair));
    ForgetReviewState(doc);
    doc.setFileNames(sourcePath, targetPath);
    const QString said = OpenReviewRecord(doc, targetPath);
    told.recordFound = QFileInfo::exists(ReviewRecordPath(targetPath));
    if (!doc.Review().recordProblem.isEmpty())
        told.problems << doc.Review().recordProblem;
    else if (!said.isEmpty())
        told.notices << said;
    // The argument can switch tracking on but not off: with false, what opening the record left
    // stays in force.
    if (track)
        doc.reviewState().tracking = true;
    if (!doc.Review().tracking)
        return told;
    const SourceHistory history = ReadSourceHistory(sourcePath, targetPath, QString());
    if (!history.error.isEmpty())
        told.problems << history.error;
    if (!history.notice.isEmpty())
        told.notices << history.notice;
    told.historyRead = history.inRepository && history.error.isEmpty();
    // After a failed read the keys are judged without history, from the record alone.
    JudgeStaleKeys(doc, told.historyRead ? &history : nullptr);
    return told;
}
