#include "cliargs.h"

#include "clicommands.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("show this help."));

void AddOptions(QCommandLineParser &parser, const QList<CliOption> &options)
{
    for (const CliOption &option : options)
        parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
    parser.addOption(HelpOption);
}

bool IsFlag(const QList<CliOption> &options, const QString &name)
{
    if (HelpOption.names().contains(name))
        return true;
    for (const CliOption &option : options) {
        if (option.name == name)
            return option.valueName.isEmpty();
    }
    return false;
}

// The parser's complaint in the tool's words, naming the option as it was written. The
// parser keeps going after a fault and knows only bare names, so the words are looked at
// again: the first that is an unknown option (or a flag given a value) is named.
QString Problem(const QCommandLineParser &parser, const QStringList &words,
                const QList<CliOption> &options)
{
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString &word : words) {
        if (word == QLatin1String("--"))
            break;
        if (!word.startsWith(u'-') || word == QLatin1String("-"))
            continue;
        const QString spelled = word.section(u'=', 0, 0);
        bool bad = false;
        if (word.startsWith(QLatin1String("--"))) {
            const QString name = spelled.mid(2);
            bad = unknown.contains(name) || (word.contains(u'=') && IsFlag(options, name));
        } else {
            // Single dashes hold short options; "-h" is the only one.
            for (const QChar c : word.mid(1))
                bad = bad || unknown.contains(QString(c));
        }
        if (bad)
            return QStringLiteral("unknown option \"%1\"").arg(spelled);
    }
    // What is left is a value option at the very end.
    if (!words.isEmpty() && words.back().startsWith(u'-'))
        return QStringLiteral("option \"%1\" needs a value").arg(words.back());
    return parser.errorText();
}

} // namespace

CliArgs ParseCliArgs(const QStringList &words, const QList<CliOption> &options)
{
    QCommandLineParser parser;
    AddOptions(parser, options);
    CliArgs parsed;
    // The parser takes the first word for the program's name.
    if (!parser.parse(QStringList{QStringLiteral("glossmith-cli")} + words))
        parsed.error = Problem(parser, words, options);
    parsed.positional = parser.positionalArguments();
    parsed.help = parser.isSet(HelpOption);
    for (const CliOption &option : options) {
        if (!parser.isSet(option.name))
            continue;
        const QString spelled = QLatin1String("--") + option.name;
        if (option.valueName.isEmpty())
            parsed.flags.insert(spelled);
        else if (const QStringList values = parser.values(option.name); !values.isEmpty())
            parsed.options.insert(spelled, values.back());
    }
    return parsed;
}

QString CliHelp(const CliSyntax &syntax)
{
    QCommandLineParser parser;
    AddOptions(parser, syntax.options);
    parser.setApplicationDescription(syntax.description);
    QString text = parser.helpText();
    // The parser's first line names the running program: it is glossmith-cli and a command.
    text.remove(0, text.indexOf(u'\n') + 1);
    return QStringLiteral("Usage: glossmith-cli %1 [options] %2\n")
               .arg(syntax.command, syntax.arguments) +
           text + u'\n' + syntax.epilogue;
}

QString CliSynopsis(const CliSyntax &syntax)
{
    QString line = syntax.command + u' ' + syntax.arguments;
    for (const CliOption &option : syntax.options) {
        line += QStringLiteral(" [--") + option.name;
        if (!option.valueName.isEmpty())
            line += u' ' + option.valueName;
        line += u']';
    }
    return line;
}

int UsageError(QTextStream &err, const QString &command, const QString &message)
{
    err << "glossmith-cli " << command << ": " << message << "\n"
        << "Try \"glossmith-cli " << command << " --help\".\n";
    return ExitStatus::Failure;
}
