#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

class CheckEngine;

// One finding of glossmith-cli check as every report format writes it.
struct ReportedFinding
{
    QString file;     // the target file, as named on the command line
    QString lineFile; // the file `line` points into: the target, or the source for a key the
                      // target lacks
    int line = 0;     // 1-based
    int column = 0;   // 1-based, in UTF-16 units of the line; 0 where the finding has no place
    QString section;
    QString key;
    int row = 0;
    QString check;
    bool error = false;
    QString message;
    QString source; // both texts as the panes show them, line breaks as LF
    QString target;
    QString fingerprint;

    QString severity() const { return error ? QStringLiteral("error") : QStringLiteral("warning"); }
    QString sectionKey() const { return section + u':' + key; }
};

// What a run of check reports.
struct CheckReport
{
    QStringList files; // the target files checked
    std::vector<ReportedFinding> findings;
};

// The path of `file` relative to the current folder when it lies inside it, else absolute;
// "/" between folders. What fingerprints and SARIF name a file by.
QString ReportPath(const QString &file);

// The report formats; each writes the whole report to `out`.
// text: "FILE:LINE[:COLUMN]: error|warning: [check] message", one line per finding.
void WriteTextReport(const CheckReport &report, QTextStream &out);
// json: one array of objects.
void WriteJsonReport(const CheckReport &report, QTextStream &out);
// github: one workflow command per finding.
void WriteGithubReport(const CheckReport &report, QTextStream &out);
// junit: a test suite per target file, a test case per key with findings.
void WriteJUnitReport(const CheckReport &report, QTextStream &out);
// sarif: SARIF 2.1.0, one run, a rule for each check of the engine.
void WriteSarifReport(const CheckReport &report, const CheckEngine &engine, QTextStream &out);
