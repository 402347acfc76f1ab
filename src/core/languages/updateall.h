#pragma once

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class EditorSession;
class Toolkit;

// Brings every language file of the program folder up to date with the master file
// "German.lng": each one is loaded as the target against the master and saved again, through
// the same load and save as the editor's own commands. `showDone` shows the "DONE!" box when
// the run went through every file.
//
// Unsaved changes are offered for saving first; Cancel, or a save that does not complete,
// stops before anything happens. A master that is missing, has no [General] section or yields
// no phrase row stops the run before anything is written. A file that cannot be read or
// written ends the run with a message naming it; the files before it stay saved. Afterwards
// the editing state names the pair that is actually loaded, never a skipped or declined file.
//
// Returns true when the run went through every file.
bool UpdateAllLanguageFiles(EditorSession &state, Toolkit &toolkit,
                            const std::function<void()> &showDone);

// The file work of the run, without the editor around it (glossmith-cli update).

// The master of `folder` and the files a run brings up to date: every other *.lng file but a
// link to the master. `unreachable` names the files whose names are not valid UTF-8. Throws
// FileError naming the master when it cannot be the source of the run.
struct UpdateAllFiles
{
    QString master;
    QStringList targets;
    QStringList unreachable;
};
UpdateAllFiles ListUpdateAllFiles(const QString &folder);

// The message for files whose names are not valid UTF-8.
QString UnreachableFilesText(const QStringList &names);

// Brings one file up to date with the master: the pair is read and merged as a load does and
// the target written as a save after it does. A target of a newer host version is left
// untouched (false) unless `takeNewer`. Throws FileError when a file cannot be read or written;
// the target is left as it was. `staleKeys`, when given, gets the number of the target's keys
// whose source changed since they were translated, or -1 when source changes are not tracked
// for it (its review record is never written here).
bool UpdateLanguageFile(const QString &master, const QString &target, bool takeNewer,
                        int *staleKeys = nullptr);

// The run's report of stale keys per file (file name, count), for the files tracked.
QString StaleKeysReportText(const std::vector<std::pair<QString, int>> &files);
