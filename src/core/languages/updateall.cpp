#include "updateall.h"

#include "core/document/targetfile.h"
#include "core/editor/editorsession.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/reviewtracking.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "listfiles.h"
#include "selectlanguagesflow.h"

#include <QFileInfo>

namespace {

const QString MasterName = QStringLiteral("German.lng");

// Loading and saving let window events run, a click on the menu command among them.
bool g_running = false;

class RunningGuard
{
public:
    RunningGuard() { g_running = true; }
    ~RunningGuard() { g_running = false; }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;
};

// Windows finds "German.lng" whatever the letter case of its name on disk; so do we, with the
// exact name first.
QString FindMaster(const QString &folder, const QStringList &names)
{
    const QString exact = JoinPath(folder, MasterName);
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString &name : names) {
        if (name.toUpper() == MasterName.toUpper())
            return JoinPath(folder, name);
    }
    return exact;
}

// Why the master cannot be the source of the run; empty when it can. Without a [General]
// section the load would keep the host version, language ID and name of the pair loaded
// before, and the save would write them into every file.
QString MasterProblem(const QString &master)
{
    if (!QFileInfo(master).isFile())
        return QStringLiteral("The master language file \"%1\" was not found.").arg(master);
    const TIniFile32 store(master);
    bool hasGeneral = false;
    bool hasPhrase = false;
    for (const QByteArray &section : store.ReadSections()) {
        if (section.compare("General", Qt::CaseInsensitive) == 0) {
            hasGeneral = true;
            continue;
        }
        const QByteArrayList keys = store.ReadSection(section);
        for (qsizetype i = 0; i < keys.size() && !hasPhrase; ++i)
            hasPhrase = !DecodeUtf8(store.ReadString(section, keys[i], {})).isEmpty();
    }
    if (!hasGeneral)
        return QStringLiteral("The master language file \"%1\" has no [General] section.")
            .arg(master);
    if (!hasPhrase)
        return QStringLiteral("The master language file \"%1\" holds no text phrase.").arg(master);
    return {};
}

} // namespace

UpdateAllFiles ListUpdateAllFiles(const QString &folder)
{
    const QStringList names = ListFiles(JoinPath(folder, QStringLiteral("*.lng")));
    UpdateAllFiles files;
    files.master = FindMaster(folder, names);
    const QString problem = MasterProblem(files.master);
    if (!problem.isEmpty())
        throw FileError(problem + QStringLiteral("\n\nNo language file was updated."));
    const QString masterFile = QFileInfo(files.master).canonicalFilePath();
    files.unreachable = ListFilesWithUndecodableNames(folder, ".lng");
    for (const QString &name : names) {
        const QString target = JoinPath(folder, name);
        if (target.toUpper() == files.master.toUpper())
            continue;
        const QFileInfo info(target);
        // A name the file system holds in bytes that are not UTF-8 cannot be opened by
        // its decoded name; a save would create a second file beside it.
        if (!info.exists()) {
            files.unreachable.append(name);
            continue;
        }
        // A link to the master must never lead to writing the master.
        if (info.canonicalFilePath() == masterFile)
            continue;
        files.targets.append(target);
    }
    return files;
}

QString UnreachableFilesText(const QStringList &names)
{
    return QStringLiteral("These language files were not updated, because their names are not "
                          "valid UTF-8 and cannot be opened; rename them and run the update "
                          "again:\n\n") +
           names.join(QLatin1Char('\n'));
}

QString StaleKeysReportText(const std::vector<std::pair<QString, int>> &files)
{
    QString text = QStringLiteral("Keys whose source text changed since they were translated:\n");
    for (const auto &[name, count] : files)
        text += QStringLiteral("\n%1: %2").arg(FileNamePart(name)).arg(count);
    return text;
}

bool UpdateLanguageFile(const QString &master, const QString &target, bool takeNewer,
                        int *staleKeys)
{
    LanguageFiles files = ReadLanguageFiles(master, target);
    if (!takeNewer && CompareVersions(files.sourceVersion(), files.targetVersion()))
        return false;
    PairDocument doc;
    doc.take(MergeLanguageFiles(std::move(files)));
    doc.setFileNames(master, target);
    WriteTargetFile(doc, target, true);
    if (staleKeys) {
        // A damaged record counts as none; the run's business is the language files.
        OpenReviewRecord(doc, target);
        *staleKeys = doc.Review().tracking ? doc.Review().staleKeys : -1;
    }
    return true;
}

bool UpdateAllLanguageFiles(EditorSession &state, Toolkit &toolkit,
                            const std::function<void()> &showDone)
{
    if (g_running)
        return false;
    const RunningGuard guard;

    if (!SaveBeforeSelectingLanguages(state, toolkit))
        return false;

    std::vector<std::pair<QString, int>> stale; // per tracked file
    try {
        const UpdateAllFiles files = ListUpdateAllFiles(state.ProgramFolder);
        for (const QString &target : files.targets) {
            // A declined version warning leaves the file, and the pair loaded before, as
            // they were.
            if (!LoadLanguageFiles(state, toolkit, files.master, target))
                continue;
            if (state.doc().Review().tracking)
                stale.emplace_back(target, state.doc().Review().staleKeys);
            state.doc().setFileNames(files.master, target);
            // A failed write has been shown and left that file as it was.
            if (!SaveTargetLanguage(state, toolkit, false))
                return false;
        }
        if (!files.unreachable.isEmpty())
            toolkit.showError(UnreachableFilesText(files.unreachable));
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return false;
    }
    if (!stale.empty())
        toolkit.showMessage(StaleKeysReportText(stale));
    showDone();
    return true;
}
