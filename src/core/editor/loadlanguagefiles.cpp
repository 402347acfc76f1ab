/*
 * Loads a source and a target language file into the editor session and brings the window up to
 * date. The files are read first; a target with a higher version than the source raises a
 * question, and a refusal ends the load. The merged pair then replaces the session's document,
 * after which menus, captions, grid and panes follow and row 1 is selected. A refusal, or an
 * exception from reading or merging, leaves before the session has been changed.
 */
#include "loadlanguagefiles.h"

#include "languagepair.h"

#include "core/document/ownvalues.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "editorsession.h"
#include "reviewtracking.h"
#include "selectcell.h"
#include "toolkit.h"

#include <QFileInfo>
#include <QHash>

#include <future>
#include <optional>

namespace {

// The leading run of digits and points, split at its point; false when it is no number
// (empty, or more than one point).
bool leadingNumber(const QByteArray &version, QByteArrayView &whole, QByteArrayView &fraction)
{
    qsizetype end = 0;
    while (end < version.size() &&
           ((version[end] >= '0' && version[end] <= '9') || version[end] == '.'))
        ++end;
    const QByteArrayView run = QByteArrayView(version).first(end);
    // A lone point passes the count check but has no digit, so it is refused by name; "1.2.3"
    // fails on its two points.
    if (run.isEmpty() || run.count('.') > 1 || run == ".")
        return false;
    const qsizetype point = run.indexOf('.');
    whole = point < 0 ? run : run.first(point);
    fraction = point < 0 ? QByteArrayView() : run.sliced(point + 1);
    // Zeros that carry no value go, so that lengths and digits can be compared directly: "03.50"
    // becomes "3" and "5", and "0.0" becomes two empty views, which still count as a number.
    while (!whole.isEmpty() && whole.front() == '0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == '0')
        fraction.chop(1);
    return true;
}

// Exact comparison of two decimal numbers of any length: whole parts by length, then digit
// by digit; fractions digit by digit. Floating point would call 3.5 and 3.50000000000000001
// equal.
int compareDecimal(QByteArrayView wholeA, QByteArrayView fractionA, QByteArrayView wholeB,
                   QByteArrayView fractionB)
{
    // Needs the zeros already stripped: only then does a longer whole part mean a larger number,
    // as with 10 against 9.
    if (wholeA.size() != wholeB.size())
        return wholeA.size() < wholeB.size() ? -1 : 1;
    if (const int c = wholeA.compare(wholeB); c != 0)
        return c;
    // A fraction that is the start of a longer one sorts first, which is right because the longer
    // one does not end in zero.
    return fractionA.compare(fractionB);
}

// Tells the toolkit that a load began and, however it ends, that it ended.
class LoadReport
{
public:
    LoadReport(Toolkit &toolkit, const QString &source, const QString &target) : m_toolkit(toolkit)
    {
        m_toolkit.loadStarted(source, target);
    }
    ~LoadReport() { m_toolkit.loadEnded(); }
    LoadReport(const LoadReport &) = delete;
    LoadReport &operator=(const LoadReport &) = delete;

private:
    Toolkit &m_toolkit;
};

} // namespace

// True only when the target's number is strictly greater. Text after the number is ignored, so
// "3.6b" counts as 3.6; a missing or unreadable version on either side gives false, and the load
// asks nothing.
bool CompareVersions(const QByteArray &sourceVersion, const QByteArray &targetVersion)
{
    if (sourceVersion.isEmpty() || targetVersion.isEmpty())
        return false;
    QByteArrayView sourceWhole, sourceFraction, targetWhole, targetFraction;
    if (!leadingNumber(sourceVersion, sourceWhole, sourceFraction) ||
        !leadingNumber(targetVersion, targetWhole, targetFraction))
        return false;
    return compareDecimal(targetWhole, targetFraction, sourceWhole, sourceFraction) > 0;
}

void TakeLanguagePair(EditorSession &state, LanguagePair pair)
{
    // Moved out first, because the next line gives the pair away.
    state.TargetOnDisk = std::move(pair.targetOnDisk);
    state.doc().take(std::move(pair)); // the journal hears of every row
    // The undo steps belong to the previous pair's rows.
    state.History.clear();
    state.TargetModified = false;
    ForgetReviewState(state.doc());
}

// Returns false only when the user declines the newer target; read and merge failures leave as
// exceptions.
bool LoadLanguageFiles(EditorSession &state, Toolkit &toolkit, const QString &sourcePath,
                       const QString &targetPath)
{
    toolkit.processMessages();
    std::optional<BusyCursor> busy(std::in_place, toolkit);
    std::optional<LoadReport> report(std::in_place, toolkit, sourcePath, targetPath);

    toolkit.loadProgress(LoadStage::Reading, 0, 1);
    LanguageFiles files = ReadLanguageFiles(sourcePath, targetPath);
    toolkit.loadProgress(LoadStage::Reading, 1, 1);

    if (files.target && CompareVersions(files.sourceVersion(), files.targetVersion())) {
        const int answer = toolkit.messageBox(
            QStringLiteral("Version of target file is newer.\nSome text phrases could get "
                           "lost.\n\nContinue anyway?"),
            MessageBox::YesNoDefaultNo);
        if (answer != MessageBox::Yes)
            return false;
    }

    // Hashed beside the merge from the bytes just read, so that no save reads the source again.
    std::future<QByteArray> sourceHash;
    // A store stopped at a NUL holds only the bytes before it, and their hash would not be that of
    // the whole file.
    if (!files.source->TruncatedAtNul())
        sourceHash = std::async(std::launch::async, [bytes = files.source->BytesRead()] {
            return DiskSnapshot::HashOf(bytes);
        });
    // Built aside, so a failure leaves the editing state as it was.
    LanguagePair pair =
        MergeLanguageFiles(std::move(files), state.doc().TargetLangID(),
                           state.doc().TargetLangName(), [&toolkit](qint64 done, qint64 total) {
                               toolkit.loadProgress(LoadStage::Merging, done, total);
                           });
    // From here on the old pair is gone; the merge above still needed the old document's target ID
    // and name, which it uses when there is no target file.
    TakeLanguagePair(state, std::move(pair));
    // Waits for the hashing thread if the merge finished first.
    if (sourceHash.valid())
        state.doc().setSourceHash(sourceHash.get());
    const QString recordProblem = OpenReviewRecord(state.doc(), targetPath);

    // Both IDs must match exactly and in this direction: a pair from 1033 to 1031 leaves both
    // items disabled.
    toolkit.setMenuItemEnabled(MenuItem::GermanEnglish, state.doc().SourceLangID() == 1031 &&
                                                            state.doc().TargetLangID() == 1033);
    toolkit.setMenuItemEnabled(MenuItem::GermanFrench, state.doc().SourceLangID() == 1031 &&
                                                           state.doc().TargetLangID() == 1036);
    toolkit.setPaneCaptions(state.doc().SourceLangName(), state.doc().TargetLangName());
    toolkit.loadProgress(LoadStage::Showing, 0, 1);
    toolkit.tableReset();

    toolkit.setSourcePaneText(QString());
    toolkit.setTargetPaneText(QString());
    // The old number counted rows of the previous table.
    state.CurrentRow = -1;
    toolkit.setStatusText(0, QString::number(state.doc().PhraseTable().phraseCount()) +
                                 QStringLiteral(" text phrases"));
    // Ended by hand, in the order the destructors would use, so that the selection and the notices
    // below come after the load is reported as over.
    report.reset();
    busy.reset();
    // Row 1 exists, since the merge throws when it yields no phrase.
    WideGridEditorSelectCell(state, toolkit, 1);

    if (!state.doc().MalformedTargetKeys().isEmpty())
        toolkit.showMessage(UnreadableValuesNotice(state.doc().PhraseKeyIndex(),
                                                   state.doc().MalformedTargetKeys(), targetPath));
    if (!recordProblem.isEmpty())
        toolkit.showMessage(recordProblem);
    return true;
}
