// glossmith-cli update: the editor's "Update all LNG file" over a folder, without a window.
#include "clicommands.h"

#include "cliargs.h"

#include "core/langfiles/fileerror.h"
#include "core/languages/updateall.h"

#include <QDir>
#include <QFileInfo>

// Runs glossmith-cli update: it brings the language files of one folder up to date with the master
// there. UpdateCommand checks the words and the folder, takes the master and the targets from
// ListUpdateAllFiles and passes them one by one to UpdateLanguageFile. That call's result tells an
// updated file from one left alone, and its last argument brings back the stale count. A FileError
// ends the run. Otherwise NotRegularFiles goes over the folder once more for entries that could
// not be updated, and a single one turns the status into Failure.
CliSyntax UpdateCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("update");
    syntax.arguments = QStringLiteral("DIR");
    syntax.summary = QStringLiteral(
        "Brings every language file in DIR up to date with the master file German.lng, as the "
        "editor's \"Update all LNG file\" command does. Writes the files.");
    syntax.description = QStringLiteral(
        "Brings every language file (*.lng) in DIR up to date with the master file\n"
        "German.lng in DIR, as the editor's \"Update all LNG file\" command does: each file is\n"
        "loaded against the master and saved again, so that it holds every phrase key of the\n"
        "master, with the translations it had and empty values for new phrases. Where source\n"
        "changes are tracked (a folder .glossmith beside the file), it says how many keys of\n"
        "each file are stale: their source changed since they were translated.");
    // UpdateCommand supplies the default "no" and rejects words other than the two named here.
    syntax.options = {
        {QStringLiteral("newer"), QStringLiteral("yes|no"),
         QStringLiteral("no: leave a file whose host version is newer than the master's "
                        "untouched (the default). yes: update such a file all the same; phrases "
                        "the master lacks are lost.")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  every file was updated (or left alone under --newer no);\n"
        "  2  the master is missing or unusable, a file could not be read or written, an entry\n"
        "     named *.lng is no regular file (a FIFO, a link that leads nowhere), or the command\n"
        "     line is wrong. Files before the failing one stay updated.\n");
    return syntax;
}

namespace {

// The entries of `folder` named *.lng that are no regular file: a FIFO, a device, a folder, a
// link that leads nowhere or in a loop. The run's listing leaves them out; the command names
// them, as a language file it was asked to update and did not.
QStringList NotRegularFiles(const QString &folder)
{
    QStringList found;
    // Without QDir::System, Qt leaves FIFOs, devices and broken links out of the listing on Unix,
    // the very entries looked for; Hidden adds names that start with a dot. The pattern ignores
    // case, so X.LNG matches as well.
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("*.lng")},
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // The path is made by plain joining, so folder has to end with a slash. isFile() follows
    // links: a link to a regular file passes, one that leads nowhere is reported.
    for (const QString &name : names) {
        // A name that is no UTF-8 is told by the run itself.
        if (!name.contains(QChar::ReplacementCharacter) && !QFileInfo(folder + name).isFile())
            found << folder + name;
    }
    return found;
}

} // namespace

int UpdateCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const CliSyntax syntax = UpdateCommandSyntax();
    const CliArgs args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return ExitStatus::Clean;
    }
    const QString command = QStringLiteral("update");
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    if (args.positional.size() != 1)
        return UsageError(err, command, QStringLiteral("needs one folder"));
    const QString newer = args.options.value(QStringLiteral("--newer"), QStringLiteral("no"));
    if (newer != QLatin1String("yes") && newer != QLatin1String("no"))
        return UsageError(err, command, QStringLiteral("--newer takes yes or no"));

    QString folder = args.positional.front();
    if (!QFileInfo(folder).isDir()) {
        err << "glossmith-cli update: The folder \"" << folder << "\" was not found.\n";
        return ExitStatus::Failure;
    }
    // "lang" becomes "lang/", and "lang/" stays as it is. NotRegularFiles depends on this slash.
    if (!folder.endsWith(u'/'))
        folder += u'/';

    const QString prefix = QStringLiteral("glossmith-cli update: ");
    int leftNewer = 0;
    try {
        const UpdateAllFiles files = ListUpdateAllFiles(folder);
        for (const QString &target : files.targets) {
            // -1 stands for "no count": if the call leaves it so, nothing is printed. A count of 0
            // is printed, which shows that the file was judged and has no stale key.
            int stale = -1;
            // A false result means that the file was left untouched for its newer host version. It
            // is only counted here and told in one line after the loop.
            if (!UpdateLanguageFile(files.master, target, newer == QLatin1String("yes"), &stale))
                ++leftNewer;
            else if (stale >= 0)
                out << target << ": " << stale
                    << " key(s) stale: their source changed since they were translated.\n";
        }
        if (!files.unreachable.isEmpty())
            err << prefix << UnreachableFilesText(files.unreachable).simplified() << "\n";
    } catch (const FileError &error) {
        // The first error stops the loop. Files already updated stay so, and the return also skips
        // the line on newer files and the search for irregular entries.
        err << prefix << error.message().simplified() << "\n";
        return ExitStatus::Failure;
    }
    if (leftNewer > 0) {
        out << leftNewer
            << " file(s) left untouched: their host version is newer than the master's.\n";
    }
    // Looked up only after a run without a FileError, so these messages come last.
    const QStringList skipped = NotRegularFiles(folder);
    for (const QString &path : skipped)
        err << prefix << "\"" << path
            << "\" was not updated: it is no regular file (a FIFO, a device, a folder, or a link "
               "that leads nowhere or in a loop).\n";
    // Files left for their newer version do not affect the status; an entry that is no regular
    // file does, even if all others were updated.
    return skipped.isEmpty() ? ExitStatus::Clean : ExitStatus::Failure;
}
