#include "checkreport.h"
#include "clijson.h"
#include "reportescape.h"

#include <QJsonDocument>
#include <QJsonObject>

// Each object is written as soon as it is made: one document of every finding would hold
// them all at once, which costs several times the time and memory of a large report.
void WriteJsonReport(const CheckReport &report, QTextStream &out)
{
    // The bytes Qt writes for the whole array: each element indented by four more spaces.
    out << "[\n";
    bool first = true;
    for (const ReportedFinding &f : report.findings) {
        QJsonObject object{
            {QStringLiteral("file"), f.file},       {QStringLiteral("lineFile"), f.lineFile},
            {QStringLiteral("line"), f.line},       {QStringLiteral("section"), f.section},
            {QStringLiteral("key"), f.key},         {QStringLiteral("row"), f.row},
            {QStringLiteral("check"), f.check},     {QStringLiteral("severity"), f.severity()},
            {QStringLiteral("message"), f.message}, {QStringLiteral("source"), f.source},
            {QStringLiteral("target"), f.target},   {QStringLiteral("fingerprint"), f.fingerprint},
        };
        if (f.column > 0)
            object.insert(QStringLiteral("column"), f.column);
        QByteArray element = ValidJson(QJsonDocument(object));
        element.chop(1); // the final line break
        out << (first ? "    " : ",\n    ")
            << EscapeForLog(QString::fromUtf8(element.replace("\n", "\n    ")), LogEscape::Json);
        first = false;
    }
    out << (first ? "]\n" : "\n]\n");
}
