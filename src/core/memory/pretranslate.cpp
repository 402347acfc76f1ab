#include "pretranslate.h"

#include "core/document/targetfile.h"
#include "core/editor/editorsession.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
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
    LanguagePair pair = MergeLanguageFiles(std::move(files));
    DiskSnapshot read = std::move(pair.targetOnDisk);
    PairDocument doc;
    doc.take(std::move(pair));
    doc.setFileNames(sourcePath, targetPath);

    PretranslateResult result;
    if (const QString unreadable =
            UnreadableValuesNotice(doc.PhraseKeyIndex(), doc.MalformedTargetKeys(), targetPath);
        !unreadable.isEmpty())
        result.notices << unreadable;
    const std::vector<RowText> fills =
        ComputeFills(memory, doc.SourceLangID(), doc.TargetLangID(), UntranslatedRows(doc));
    result.phrases = ApplyMemoryFills(doc, fills);
    QSet<int> filledRows;
    for (const RowText &fill : fills) {
        if (doc.PhraseTable().target(fill.row) == fill.text)
            filledRows.insert(fill.row);
    }
    for (const PhraseKey &key : doc.PhraseKeyIndex()) {
        if (filledRows.contains(key.phrase + 1)) {
            result.keys.push_back({key.section, key.key.toByteArray(),
                                   doc.PhraseTable().source(key.phrase + 1),
                                   doc.PhraseTable().target(key.phrase + 1)});
        }
    }
    if (dryRun || result.phrases == 0)
        return result;
    // Another program may have written the target while the memory was asked: its text wins,
    // and nothing of ours is written over it.
    DiskSnapshot now;
    if (CompareWithDisk(read, now, true) != DiskState::Unchanged) {
        throw FileError(QStringLiteral("The file \"%1\" was changed by another program while "
                                       "it was filled; it is left as it is.")
                            .arg(targetPath));
    }
    const TargetWrite written = WriteTargetFile(doc, targetPath, true);
    result.written = true;
    if (!written.headerLike.isEmpty())
        result.notices << HeaderLikeKeysText(targetPath, written.headerLike);
    return result;
}
