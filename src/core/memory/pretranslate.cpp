#include "pretranslate.h"

#include "core/editor/editingstate.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/targetfile.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/fileerror.h"
#include "memoryfill.h"
#include "translationmemory.h"

#include <QSet>

PretranslateResult PretranslateFile(TranslationMemory &memory, const QString &sourcePath,
                                    const QString &targetPath, bool dryRun)
{
    // A damaged database can answer "no match" where it has one: fill nothing rather than a
    // part.
    memory.checkIntegrity();

    // A target of a newer host version could lose phrases in the save: declined.
    LanguageFiles files = ReadLanguageFiles(sourcePath, targetPath);
    if (files.target && CompareVersions(files.sourceVersion(), files.targetVersion())) {
        throw FileError(QStringLiteral("The target file \"%1\" is of a newer version than the "
                                       "source file; it is left as it is.")
                            .arg(targetPath));
    }
    EditingState state;
    TakeLanguagePair(state, MergeLanguageFiles(std::move(files)));
    state.SourceFileName = sourcePath;
    state.TargetFileName = targetPath;

    PretranslateResult result;
    if (const QString unreadable =
            UnreadableValuesNotice(state.PhraseKeyIndex, state.MalformedTargetKeys, targetPath);
        !unreadable.isEmpty())
        result.notices << unreadable;
    const std::vector<RowText> fills =
        ComputeFills(memory, state.SourceLangID, state.TargetLangID, UntranslatedRows(state));
    result.phrases = ApplyMemoryFills(state, fills);
    QSet<int> filledRows;
    for (const RowText &fill : fills) {
        if (state.PhraseTable.target(fill.row) == fill.text)
            filledRows.insert(fill.row);
    }
    for (const PhraseKey &key : state.PhraseKeyIndex) {
        if (filledRows.contains(key.phrase + 1)) {
            result.keys.push_back({key.section, key.key.toByteArray(),
                                   state.PhraseTable.source(key.phrase + 1),
                                   state.PhraseTable.target(key.phrase + 1)});
        }
    }
    if (dryRun || result.phrases == 0)
        return result;
    // Another program may have written the target while the memory was asked: its text wins,
    // and nothing of ours is written over it.
    DiskSnapshot now;
    if (CompareWithDisk(state.TargetOnDisk, now, true) != DiskState::Unchanged) {
        throw FileError(QStringLiteral("The file \"%1\" was changed by another program while "
                                       "it was filled; it is left as it is.")
                            .arg(targetPath));
    }
    const QList<PhraseKey> headerLike = WriteTargetFile(state, true);
    result.written = true;
    if (!headerLike.isEmpty())
        result.notices << HeaderLikeKeysText(targetPath, headerLike);
    return result;
}
