// The command line and the JSON output of glossmith-cli. First byte even: the rest is argv
// (words split at NUL bytes) through the option parser of every command, and, where it asks
// for help or names no command, through the tool itself (nothing there touches a file).
// First byte odd: the rest is a UTF-16 text (any units, lone surrogates too) written as JSON,
// which must be valid UTF-8 that parses back to the text with each lone surrogate as U+FFFD.
#include "fuzzsupport.h"

#include "cliargs.h"
#include "clicommands.h"
#include "clijson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

const QStringList ValueOptions = {"--format",   "--checks",      "--skip",        "--length-ratio",
                                  "--memory",   "--source-lang", "--target-lang", "--newer",
                                  "--glossary", "--out"};
const QStringList FlagOptions = {"--dry-run"};
const QStringList Commands = {"check", "update", "memory", "pretranslate", "stats", "glossary"};

QList<CliOption> Options()
{
    QList<CliOption> options;
    for (const QString &name : ValueOptions)
        options.append({name.mid(2), QStringLiteral("VALUE"), {}});
    for (const QString &name : FlagOptions)
        options.append({name.mid(2), {}, {}});
    return options;
}

void FuzzArguments(const QByteArray &bytes)
{
    QStringList words;
    for (const QByteArray &word : bytes.split('\0'))
        words << QString::fromUtf8(word);
    const CliArgs args = ParseCliArgs(words, Options());
    for (const QString &word : args.positional)
        FUZZ_CHECK(words.contains(word));
    for (auto it = args.options.cbegin(); it != args.options.cend(); ++it)
        FUZZ_CHECK(ValueOptions.contains(it.key()));
    for (const QString &flag : args.flags)
        FUZZ_CHECK(FlagOptions.contains(flag));

    // A help option before "--" and no value option that could take it as its value: every
    // command shows its help and touches nothing.
    const qsizetype end = words.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? words : words.first(end);
    bool help =
        options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"));
    for (const QString &word : options) {
        if (ValueOptions.contains(word.section(u'=', 0, 0)))
            help = false;
    }
    if (help)
        FUZZ_CHECK(args.help);
    const bool command = !words.isEmpty() && Commands.contains(words.front());
    if (command && !help)
        return; // a command would read or write the files it names
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int status = RunCli(words, out, err);
    out.flush();
    err.flush();
    if (command) {
        FUZZ_CHECK(status == ExitStatus::Clean);
        FUZZ_CHECK(!outText.isEmpty());
    } else {
        FUZZ_CHECK(status == ExitStatus::Clean || status == ExitStatus::Failure);
        FUZZ_CHECK(status == ExitStatus::Clean ? !outText.isEmpty() : !errText.isEmpty());
    }
}

QString WithoutLoneSurrogates(const QString &text)
{
    QString clean;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
        } else {
            clean += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return clean;
}

void FuzzJson(const QByteArray &bytes)
{
    const QString text(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    const QJsonObject object{{text, QJsonArray{text, 1}}, {QStringLiteral("t"), text}};
    for (const bool indented : {false, true}) {
        const QByteArray json = ValidJson(QJsonDocument(object), indented);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(json);
        FUZZ_CHECK(!decoder.hasError() && decoded.size() <= json.size());
        QJsonParseError error{};
        const QJsonDocument back = QJsonDocument::fromJson(json, &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError);
        // Every unit comes back, a U+FEFF that starts the text included (only a lone
        // surrogate becomes U+FFFD).
        const QString expected = WithoutLoneSurrogates(text);
        const QJsonObject parsed = back.object();
        FUZZ_CHECK(parsed.value(QStringLiteral("t")).toString() == expected);
        if (expected != QLatin1String("t"))
            FUZZ_CHECK(parsed.value(expected).toArray().at(0).toString() == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0)
        FuzzArguments(bytes);
    else
        FuzzJson(bytes);
    return 0;
}
