#include "checkreport.h"
#include "clijson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void WriteJsonReport(const CheckReport &report, QTextStream &out)
{
    QJsonArray json;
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
        json.append(object);
    }
    out << ValidJson(QJsonDocument(json));
}
