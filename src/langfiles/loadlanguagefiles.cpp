/*
 * Loads a source language file and an optional target file into the editing state.
 * LoadLanguageFiles first compares the host versions and may ask whether to go on, then builds a
 * new phrase table and key index in locals, and only then replaces the state and refreshes the
 * window. Up to that replacement a refusal or an exception leaves the state untouched. Keys with
 * the same source text share one table row, while the index keeps an entry for each key, so that a
 * save can write them all. The small path and version helpers serve the load and other callers.
 */
#include "loadlanguagefiles.h"

#include "app/selectcell.h"
#include "app/toolkit.h"
#include "editingstate.h"
#include "fileerror.h"
#include "inifile.h"
#include "ownvalues.h"
#include "utf8.h"

#include <optional>

namespace {

const QByteArray General = "General";

// The [General] values one load produces. Every load starts from these clean values, so no
// file ever receives another file's language ID, name or host version.
struct GeneralValues
{
    QByteArray hostVersion;
    int sourceLangID = 0;
    QString sourceLangName;
    int targetLangID = 0;
    QString targetLangName;
};

QString readLangName(const TIniFile32 &store, const QString &path)
{
    // The file name without its extension is the default when the key LangName is missing.
    return DecodeUtf8(store.ReadString(General, "LangName", LangNameFromFileName(path).toUtf8()));
}

// The leading run of digits and points as a decimal number; false when it is none.
bool leadingNumber(const QByteArray &version, double &number)
{
    // "2.5 beta" gives 2.5. "1.2.3" is refused for its second point, and so are a lone "." and a
    // text that starts with a letter.
    qsizetype end = 0;
    while (end < version.size() &&
           ((version[end] >= '0' && version[end] <= '9') || version[end] == '.'))
        ++end;
    const QByteArray run = version.left(end);
    if (run.isEmpty() || run.count('.') > 1 || run == ".")
        return false;
    bool ok = false;
    number = run.toDouble(&ok);
    return ok;
}

} // namespace

QString FileNamePart(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and the whole path is the
    // name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString LangNameFromFileName(const QString &path)
{
    const QString name = FileNamePart(path);
    // Only the last extension goes: "de.v2.lng" gives "de.v2".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString JoinPath(const QString &folder, const QString &name)
{
    // Joins with exactly one slash where either side or both bring one: "a/" and "/b" give "a/b".
    QString result = folder;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
}

bool CompareVersions(const QByteArray &sourceVersion, const QByteArray &targetVersion)
{
    // A version that is missing or has no readable number on either side counts as not newer, so
    // the load goes on without a question.
    if (sourceVersion.isEmpty() || targetVersion.isEmpty())
        return false;
    double source = 0;
    double target = 0;
    if (!leadingNumber(sourceVersion, source) || !leadingNumber(targetVersion, target))
        return false;
    return target > source;
}

bool LoadLanguageFiles(EditingState &state, Toolkit &toolkit, const QString &sourcePath,
                       const QString &targetPath)
{
    toolkit.processMessages();
    std::optional<BusyCursor> busy(std::in_place, toolkit);

    const TIniFile32 source(sourcePath);
    // Stays without a value when no target path is given; every key then starts untranslated.
    std::optional<TIniFile32> target;
    if (!targetPath.isEmpty())
        target.emplace(targetPath);

    if (target) {
        const QByteArray sourceVersion = source.ReadString(General, "Tellora", {});
        const QByteArray targetVersion = target->ReadString(General, "Tellora", {});
        if (CompareVersions(sourceVersion, targetVersion)) {
            const int answer = toolkit.messageBox(
                QStringLiteral("Version of target file is newer.\nSome text phrases could get "
                               "lost.\n\nContinue anyway?"),
                MessageBox::YesNoDefaultNo);
            if (answer != MessageBox::Yes)
                return false;
        }
    }

    GeneralValues general;
    general.sourceLangName = DecodeUtf8(LangNameFromFileName(sourcePath).toUtf8());
    if (target) {
        general.targetLangID = target->ReadInteger(General, "LangID", 0);
        general.targetLangName = readLangName(*target, targetPath);
    } else {
        // Without a target file, the language already set in the editing state is kept.
        general.targetLangID = state.TargetLangID;
        general.targetLangName = state.TargetLangName;
    }

    // Build the new table aside, so a failure leaves the editing state as it was.
    PhraseTable table;
    PhraseKeyIndex index;
    // Holds positions in the key index, not table rows, because keys that share a row can differ
    // in whether their value was readable.
    QSet<int> malformedTargetKeys;
    // Keys that met the row of an earlier key, with a readable translation of their own.
    std::vector<std::pair<int, QByteArray>> sharedKeyValues;
    int untranslated = 0;
    // Every source line may be a phrase key.
    index.reserve(size_t(source.LineCount()));
    table.reserve(int(source.LineCount()));
    for (const QByteArray &section : source.ReadSections()) {
        // The [General] section supplies the file's own values and adds no phrases.
        if (section.compare(General, Qt::CaseInsensitive) == 0) {
            general.hostVersion = source.ReadString(General, "Tellora", {});
            general.sourceLangID = source.ReadInteger(General, "LangID", 0);
            general.sourceLangName = readLangName(source, sourcePath);
            continue;
        }
        for (const QByteArray &key : source.ReadSection(section)) {
            const QByteArray value = source.ReadString(section, key, {});
            // A key whose source text is empty or cannot be decoded gets no row and no index
            // entry. The save walks the index, so it does not write such a key.
            if (value.isEmpty())
                continue;
            const QString text = DecodeUtf8(value);
            if (text.isEmpty())
                continue;

            const QByteArray targetValue =
                target ? target->ReadString(section, key, {}) : QByteArray();
            const QString translation = DecodeUtf8(targetValue);
            // Bytes that decode to nothing mark a malformed value. The index size is the position
            // this key takes when it is pushed at the end of this pass.
            if (!targetValue.isEmpty() && translation.isEmpty())
                malformedTargetKeys.insert(int(index.size()));

            // Say two keys both read "Open", the first untranslated and the second "Auf". The
            // first appends row 1 and raises untranslated to 1; the second finds row 1, fills it,
            // brings the count back to 0 and records its own value under index position 1. Both
            // index entries then point to phrase 0.
            int row = table.findSource(text);
            if (row < 0) {
                row = table.appendPhrase(text, translation);
                if (translation.isEmpty())
                    ++untranslated;
            } else {
                if (table.target(row).isEmpty() && !translation.isEmpty()) {
                    // The first key of a shared text had no translation: a later one fills
                    // the row, so the save does not erase that translation.
                    table.setTarget(row, translation);
                    --untranslated;
                }
                if (!translation.isEmpty())
                    sharedKeyValues.emplace_back(int(index.size()), targetValue);
            }
            // The index counts phrases from 0 while table rows start at 1 behind the header; the
            // save adds the 1 back.
            index.push_back({section, key, row - 1});
        }
    }

    // Thrown before the state is touched, so the pair loaded earlier stays open.
    if (table.phraseCount() == 0) {
        throw FileError(QStringLiteral("The source file \"%1\" holds no text phrase to translate.")
                            .arg(sourcePath));
    }

    table.setHeader(general.sourceLangName, general.targetLangName);
    // Must follow the last setTarget, since it takes the present targets as the texts at load. The
    // own values are worked out next, while table still names the new table; after the swap it
    // holds the old one.
    table.markLoaded();
    OwnTargetValues ownValues = FindOwnTargetValues(table, index, std::move(sharedKeyValues));
    state.PhraseTable.swap(table);
    state.PhraseKeyIndex = std::move(index);
    state.MalformedTargetKeys = std::move(malformedTargetKeys);
    state.OwnTargetValues = std::move(ownValues);
    // The recorded steps belong to the table just replaced and would not fit the new rows.
    state.History.clear();
    state.UntranslatedCount = untranslated;
    state.HostVersion = general.hostVersion;
    state.SourceLangID = general.sourceLangID;
    state.SourceLangName = general.sourceLangName;
    state.TargetLangID = general.targetLangID;
    state.TargetLangName = general.targetLangName;
    state.TargetModified = false;

    // Both items need source 1031 and differ in the target, so at most one is enabled; any other
    // pair disables both.
    toolkit.setMenuItemEnabled(MenuItem::GermanEnglish,
                               state.SourceLangID == 1031 && state.TargetLangID == 1033);
    toolkit.setMenuItemEnabled(MenuItem::GermanFrench,
                               state.SourceLangID == 1031 && state.TargetLangID == 1036);
    toolkit.setPaneCaptions(state.SourceLangName, state.TargetLangName);
    toolkit.tableReset();

    // Panes and current row are reset before row 1 is selected, so that no text or row number of
    // the previous table is taken for one of the new.
    toolkit.setSourcePaneText(QString());
    toolkit.setTargetPaneText(QString());
    state.CurrentRow = -1;
    toolkit.setStatusText(0, QString::number(state.PhraseTable.phraseCount()) +
                                 QStringLiteral(" text phrases"));
    // Ended by hand so the busy cursor does not last into the row selection and the message below.
    // On an earlier return or exception the optional ends it.
    busy.reset();
    WideGridEditorSelectCell(state, toolkit, 1);

    if (!state.MalformedTargetKeys.isEmpty()) {
        // A QSet has no order, so the lowest index position is searched for to name the first such
        // key the load met. The set is not empty here, which makes the dereference valid.
        const PhraseKey &first = state.PhraseKeyIndex[size_t(*std::min_element(
            state.MalformedTargetKeys.cbegin(), state.MalformedTargetKeys.cend()))];
        toolkit.showMessage(
            QStringLiteral("The target file \"%1\" holds %2 value(s) that are not valid UTF-8, "
                           "the first in section [%3], key \"%4\".\n\nThey are shown as empty "
                           "and stay unchanged in the file until you translate them.")
                .arg(targetPath)
                .arg(state.MalformedTargetKeys.size())
                .arg(QString::fromUtf8(first.section), QString::fromUtf8(first.key)));
    }
    return true;
}
