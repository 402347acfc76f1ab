// The line formats of glossmith-cli check: the compiler style that editors and pipelines
// parse, and the workflow commands of GitHub Actions.
#include "checkreport.h"
#include "reportescape.h"

#include <QDir>
#include <QFileInfo>

QString ReportPath(const QString &file)
{
    const QString absolute = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString relative = QDir::current().relativeFilePath(absolute);
    return relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative) ? absolute
                                                                                       : relative;
}

void WriteTextReport(const CheckReport &report, QTextStream &out)
{
    for (const ReportedFinding &f : report.findings) {
        out << EscapeForLog(f.lineFile) << ':' << f.line << ':';
        if (f.column > 0)
            out << f.column << ':';
        out << ' ' << f.severity() << ": [" << EscapeForLog(f.check) << "] "
            << EscapeForLog(f.message) << '\n';
    }
}

namespace {

// GitHub's workflow commands end a value at a line break; "%" starts an escape. A line break
// of the text is GitHub's own escape (the annotation shows it); every other character that
// could break the line is the one escape of all reports.
QString EscapeData(QString text)
{
    return EscapeForLog(text.replace(u'%', QLatin1String("%25"))
                            .replace(u'\r', QLatin1String("%0D"))
                            .replace(u'\n', QLatin1String("%0A")));
}

// In a property ":" and "," also end the value.
QString EscapeProperty(const QString &text)
{
    return EscapeData(text).replace(u':', QLatin1String("%3A")).replace(u',', QLatin1String("%2C"));
}

} // namespace

void WriteGithubReport(const CheckReport &report, QTextStream &out)
{
    for (const ReportedFinding &f : report.findings) {
        out << "::" << f.severity() << " file=" << EscapeProperty(ReportPath(f.lineFile))
            << ",line=" << f.line;
        if (f.column > 0)
            out << ",col=" << f.column;
        out << ",title=" << EscapeProperty(QStringLiteral("[%1] %2").arg(f.check, f.sectionKey()))
            << "::" << EscapeData(f.message) << '\n';
    }
}
