#include "cliargs.h"

#include "clicommands.h"

#include <QTextStream>

CliArgs ParseCliArgs(const QStringList &args, const QStringList &valueOptions,
                     const QStringList &flagOptions)
{
    CliArgs parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args[i];
        if (optionsEnded || !word.startsWith(u'-') || word == QLatin1String("-")) {
            parsed.positional << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            parsed.help = true;
            continue;
        }
        if (flagOptions.contains(word)) {
            parsed.flags.insert(word);
            continue;
        }
        const qsizetype eq = word.indexOf(u'=');
        const QString name = eq < 0 ? word : word.left(eq);
        if (!valueOptions.contains(name)) {
            if (parsed.error.isEmpty())
                parsed.error = QStringLiteral("unknown option \"%1\"").arg(name);
            continue;
        }
        if (eq >= 0) {
            parsed.options.insert(name, word.mid(eq + 1));
        } else if (i + 1 < args.size()) {
            parsed.options.insert(name, args[++i]);
        } else if (parsed.error.isEmpty()) {
            parsed.error = QStringLiteral("option \"%1\" needs a value").arg(name);
        }
    }
    return parsed;
}

int UsageError(QTextStream &err, const QString &command, const QString &message)
{
    err << "glossmith-cli " << command << ": " << message << "\n"
        << "Try \"glossmith-cli " << command << " --help\".\n";
    return ExitStatus::Failure;
}
