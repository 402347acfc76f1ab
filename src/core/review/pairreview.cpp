#include "pairreview.h"

#include "stalekeys.h"

#include "core/editor/editingstate.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/history/sourcehistory.h"

#include <QFileInfo>

PairReview ReviewPair(EditingState &state, LanguagePair pair, const QString &sourcePath,
                      const QString &targetPath, bool track)
{
    PairReview told;
    TakeLanguagePair(state, std::move(pair));
    state.SourceFileName = sourcePath;
    state.TargetFileName = targetPath;
    const QString said = OpenReviewRecord(state, targetPath);
    told.recordFound = QFileInfo::exists(ReviewRecordPath(targetPath));
    if (!state.Review.recordProblem.isEmpty())
        told.problems << state.Review.recordProblem;
    else if (!said.isEmpty())
        told.notices << said;
    if (track)
        state.Review.tracking = true;
    if (!state.Review.tracking)
        return told;
    const SourceHistory history = ReadSourceHistory(sourcePath, targetPath, QString());
    if (!history.error.isEmpty())
        told.problems << history.error;
    if (!history.notice.isEmpty())
        told.notices << history.notice;
    told.historyRead = history.inRepository && history.error.isEmpty();
    JudgeStaleKeys(state, told.historyRead ? &history : nullptr);
    return told;
}
