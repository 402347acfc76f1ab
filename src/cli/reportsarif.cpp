// SARIF 2.1.0, the format code-scanning services read: one run, a rule per check.
#include "checkreport.h"
#include "clijson.h"
#include "reportescape.h"

#include "core/checks/checkengine.h"
#include "core/document/version.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Turns a finished check report into one SARIF document on a text stream. WriteSarifReport writes
// the outer JSON by hand and fills in compact objects: the tool with its rules, the base folder,
// then one result for each finding. Rules and results are tied by position, since the rule array
// and each ruleIndex both follow the order of engine.ids(). Relative file names from
// ArtifactLocation resolve against the SourceRoot entry that CurrentFolderUri supplies.
const QString SourceRoot = QStringLiteral("%SRCROOT%");

// A file inside the current folder is named relative to %SRCROOT%, so the report does not
// depend on where the checkout lies; one outside it by its absolute file URI.
QJsonObject ArtifactLocation(const QString &file)
{
    // With /work/app as the current folder, /work/app/lang/German.lng comes back as
    // lang/German.lng, while /work/other/German.lng stays absolute and takes the branch without a
    // base id.
    const QString path = ReportPath(file);
    if (QDir::isAbsolutePath(path))
        return {{QStringLiteral("uri"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}};
    // The slash is exempt from the encoding so that it still separates folders: "lang/My file.lng"
    // becomes "lang/My%20file.lng". The encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return {{QStringLiteral("uri"), QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))},
            {QStringLiteral("uriBaseId"), SourceRoot}};
}

QJsonObject Text(const QString &text)
{
    return {{QStringLiteral("text"), text}};
}

QJsonArray Rules(const CheckEngine &engine)
{
    QJsonArray rules;
    for (const QString &id : engine.ids()) {
        QString explanation = engine.check(id)->explanation();
        // The explanation is followed by more sentences in fullDescription, so it has to end with
        // a full stop.
        if (!explanation.endsWith(u'.'))
            explanation += u'.';
        // Both values go into one arg() call, which substitutes in a single pass: a "%2" inside an
        // explanation stays as it is.
        rules.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("shortDescription"), Text(explanation)},
            {QStringLiteral("fullDescription"),
             Text(QStringLiteral("%1 A check of translations in language files: it compares "
                                 "each translation with its source text. Leave it out with "
                                 "--skip %2.")
                      .arg(explanation, id))},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"), QStringLiteral("warning")}}},
        });
    }
    return rules;
}

QJsonObject Result(const ReportedFinding &f, int ruleIndex)
{
    // SARIF counts lines and columns from 1. A finding without a line therefore gets no region at
    // all and points at the whole file; one without a column keeps just its startLine.
    QJsonObject region{{QStringLiteral("startLine"), f.line}};
    if (f.column > 0)
        region.insert(QStringLiteral("startColumn"), f.column);
    QJsonObject physical{{QStringLiteral("artifactLocation"), ArtifactLocation(f.lineFile)}};
    if (f.line > 0)
        physical.insert(QStringLiteral("region"), region);
    return {
        {QStringLiteral("ruleId"), f.check},
        {QStringLiteral("ruleIndex"), ruleIndex},
        {QStringLiteral("level"), f.severity()},
        {QStringLiteral("message"), Text(f.message)},
        {QStringLiteral("locations"),
         QJsonArray{QJsonObject{{QStringLiteral("physicalLocation"), physical}}}},
        {QStringLiteral("partialFingerprints"),
         QJsonObject{{QStringLiteral("glossmithFinding/v1"), f.fingerprint}}},
        {QStringLiteral("properties"), QJsonObject{{QStringLiteral("section"), f.section},
                                                   {QStringLiteral("key"), f.sectionKey()},
                                                   {QStringLiteral("source"), f.source},
                                                   {QStringLiteral("target"), f.target}}},
    };
}

QString CurrentFolderUri()
{
    QString folder = QDir::currentPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

} // namespace

// Written piece by piece, each result as soon as it is made (one line each): one document of
// every result would hold them all at once, several times the time and memory.
void WriteSarifReport(const CheckReport &report, const CheckEngine &engine, QTextStream &out)
{
    // The escaping runs over the finished JSON text, not over single values, so it covers every
    // string in the object.
    const auto compact = [](const QJsonObject &object) {
        return EscapeForLog(QString::fromUtf8(ValidJson(QJsonDocument(object), false)),
                            LogEscape::Json);
    };
    const QJsonObject driver{
        {QStringLiteral("name"), QStringLiteral("glossmith-cli")},
        {QStringLiteral("version"), QString::fromLatin1(GlossmithVersion)},
        {QStringLiteral("informationUri"), QStringLiteral("https://glossmith.example.org")},
        {QStringLiteral("rules"), Rules(engine)},
    };
    const QJsonObject baseIds{
        {SourceRoot, QJsonObject{{QStringLiteral("uri"), CurrentFolderUri()}}}};
    out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
           "  \"version\": \"2.1.0\",\n  \"runs\": [\n    {\n"
        << "      \"tool\": " << compact(QJsonObject{{QStringLiteral("driver"), driver}}) << ",\n"
        << "      \"originalUriBaseIds\": " << compact(baseIds) << ",\n"
        << "      \"columnKind\": \"utf16CodeUnits\",\n      \"results\": [";
    const QStringList ids = engine.ids();
    bool first = true;
    for (const ReportedFinding &f : report.findings) {
        // The separator goes before each result, so no comma trails the last one. A check id that
        // the engine does not know gives index -1, SARIF's value for an unknown rule index.
        out << (first ? "\n        " : ",\n        ")
            << compact(Result(f, int(ids.indexOf(f.check))));
        first = false;
    }
    // Without findings the array closes on the same line, as "results": [].
    out << (first ? "]\n" : "\n      ]\n") << "    }\n  ]\n}\n";
}
