#include "pretranslate.h"

#include "core/editor/headlesstoolkit.h"
#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "memoryfill.h"
#include "translationmemory.h"

#include <QSet>

PretranslateResult PretranslateFile(TranslationMemory &memory, const QString &sourcePath,
                                    const QString &targetPath, bool dryRun)
{
    // A damaged database can answer "no match" where it has one: fill nothing rather than a
    // part.
    memory.checkIntegrity();

    EditingState state;
    // A target of a newer host version could lose phrases in the save: declined.
    HeadlessToolkit toolkit(state, MessageBox::No);
    if (!LoadLanguageFiles(state, toolkit, sourcePath, targetPath)) {
        throw FileError(QStringLiteral("The target file \"%1\" is of a newer version than the "
                                       "source file; it is left as it is.")
                            .arg(targetPath));
    }
    state.SourceFileName = sourcePath;
    state.TargetFileName = targetPath;

    PretranslateResult result;
    result.notices = toolkit.messages;
    const std::vector<RowText> fills =
        ComputeFills(memory, state.SourceLangID, state.TargetLangID, UntranslatedRows(state));
    result.phrases = ApplyMemoryFills(state, toolkit, fills);
    QSet<int> filledRows;
    for (const RowText &fill : fills) {
        if (state.PhraseTable.target(fill.row) == fill.text)
            filledRows.insert(fill.row);
    }
    for (const PhraseKey &key : state.PhraseKeyIndex) {
        if (filledRows.contains(key.phrase + 1)) {
            result.keys.push_back({key.section, key.key, state.PhraseTable.source(key.phrase + 1),
                                   state.PhraseTable.target(key.phrase + 1)});
        }
    }
    if (dryRun || result.phrases == 0)
        return result;
    if (!SaveTargetLanguage(state, toolkit, false)) {
        throw FileError(toolkit.errors.isEmpty()
                            ? QStringLiteral("The file \"%1\" was not written.").arg(targetPath)
                            : toolkit.errors.join(u'\n'));
    }
    result.written = true;
    result.notices += toolkit.messages.mid(result.notices.size());
    return result;
}
