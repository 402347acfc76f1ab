#include "pairreview.h"

#include "stalekeys.h"

#include "core/editor/editingstate.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/history/sourcehistory.h"

QStringList ReviewPair(EditingState &state, LanguagePair pair, const QString &sourcePath,
                       const QString &targetPath, bool track)
{
    QStringList told;
    TakeLanguagePair(state, std::move(pair));
    state.SourceFileName = sourcePath;
    state.TargetFileName = targetPath;
    if (const QString problem = OpenReviewRecord(state, targetPath); !problem.isEmpty())
        told << problem;
    if (track)
        state.Review.tracking = true;
    if (!state.Review.tracking)
        return told;
    const SourceHistory history = ReadSourceHistory(sourcePath, targetPath, QString());
    if (!history.error.isEmpty())
        told << history.error;
    if (!history.notice.isEmpty())
        told << history.notice;
    JudgeStaleKeys(state, history.inRepository ? &history : nullptr);
    return told;
}
