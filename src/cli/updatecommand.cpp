// glossmith-cli update: the editor's "Update all LNG file" over a folder, without a window.
#include "clicommands.h"

#include "cliargs.h"

#include "core/langfiles/fileerror.h"
#include "core/languages/updateall.h"

#include <QFileInfo>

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
    syntax.options = {
        {QStringLiteral("newer"), QStringLiteral("yes|no"),
         QStringLiteral("no: leave a file whose host version is newer than the master's "
                        "untouched (the default). yes: update such a file all the same; phrases "
                        "the master lacks are lost.")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  every file was updated (or left alone under --newer no);\n"
        "  2  the master is missing or unusable, a file could not be read or written, or the\n"
        "     command line is wrong. Files before the failing one stay updated.\n");
    return syntax;
}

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
    if (!folder.endsWith(u'/'))
        folder += u'/';

    const QString prefix = QStringLiteral("glossmith-cli update: ");
    int leftNewer = 0;
    try {
        const UpdateAllFiles files = ListUpdateAllFiles(folder);
        for (const QString &target : files.targets) {
            int stale = -1;
            if (!UpdateLanguageFile(files.master, target, newer == QLatin1String("yes"), &stale))
                ++leftNewer;
            else if (stale >= 0)
                out << target << ": " << stale
                    << " key(s) stale: their source changed since they were translated.\n";
        }
        if (!files.unreachable.isEmpty())
            err << prefix << UnreachableFilesText(files.unreachable).simplified() << "\n";
    } catch (const FileError &error) {
        err << prefix << error.message().simplified() << "\n";
        return ExitStatus::Failure;
    }
    if (leftNewer > 0) {
        out << leftNewer
            << " file(s) left untouched: their host version is newer than the master's.\n";
    }
    return ExitStatus::Clean;
}
