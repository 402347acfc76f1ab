// JUnit XML as CI servers read it: <testsuites>, a <testsuite> per target file, a <testcase>
// per key with findings, a <failure> per error and the warnings as <system-out>.
#include "checkreport.h"
#include "reportescape.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// A text from a file as one line of the report (line breaks and controls escaped as in every
// report). XML 1.0 allows no lone surrogate and neither U+FFFE nor U+FFFF; a language file may
// hold any of them. Each becomes U+FFFD.
QString XmlText(const QString &text)
{
    // Escaping comes first: it turns the C0 controls, most of which XML 1.0 forbids, into plain
    // ASCII, so the loop has only surrogates and the two noncharacters left to handle.
    QString clean = EscapeForLog(text);
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const char16_t c = clean[i].unicode();
        // A proper pair is stepped over whole, or its low half would be taken for a lone one. D83D
        // DE00 stays, while D83D 0041 becomes FFFD 0041.
        if (QChar::isHighSurrogate(c) && i + 1 < clean.size() && clean[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            clean[i] = QChar::ReplacementCharacter;
    }
    return clean;
}

QString FindingLine(const ReportedFinding &f)
{
    // All five values go into one arg() call, which fills the places in a single pass. With
    // chained calls, a "%2" inside a file name or message could be taken for a place to fill.
    return QStringLiteral("%1:%2: %3: [%4] %5")
        .arg(XmlText(f.lineFile), QString::number(f.line), f.severity(), XmlText(f.check),
             XmlText(f.message));
}

// Holds pointers into the report's findings, so it must not outlive the report. WriteJUnitReport
// adds a finding right after making a case, so findings[0] exists.
struct KeyCase
{
    QString name;
    std::vector<const ReportedFinding *> findings;
    bool failed() const
    {
        // One error is enough; a key with warnings alone counts as passed.
        return std::any_of(findings.begin(), findings.end(),
                           [](const ReportedFinding *f) { return f->error; });
    }
};

// Counts keys, not findings: a key with two errors adds one to failures(), though two failure
// elements are written for it.
struct Suite
{
    std::vector<KeyCase> cases;
    int failures() const
    {
        return int(
            std::count_if(cases.begin(), cases.end(), [](const KeyCase &c) { return c.failed(); }));
    }
};

} // namespace

// Groups the findings before writing anything, because the totals are attributes of the outermost
// element and must be known before its children.
void WriteJUnitReport(const CheckReport &report, QTextStream &out)
{
    // Findings come file by file, a key's findings together; keep that order.
    std::vector<Suite> suites(size_t(report.files.size()));
    for (const ReportedFinding &f : report.findings) {
        // The position in report.files is also the index of the suite. A finding whose file isn't
        // listed there is left out.
        const qsizetype at = report.files.indexOf(f.file);
        if (at < 0)
            continue;
        std::vector<KeyCase> &cases = suites[size_t(at)].cases;
        // Only the last case is compared, so this relies on the order of the findings: keys A, A,
        // B make two cases, but A, B, A would make three.
        if (cases.empty() || cases.back().name != f.sectionKey())
            cases.push_back({f.sectionKey(), {}});
        cases.back().findings.push_back(&f);
    }
    int tests = 0, failures = 0;
    for (const Suite &suite : suites) {
        tests += int(suite.cases.size());
        failures += suite.failures();
    }

    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("testsuites"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("glossmith-cli check"));
    w.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    w.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    w.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    // Goes by files and not by findings, so a file without any still gets a testsuite, with 0
    // tests.
    for (qsizetype s = 0; s < report.files.size(); ++s) {
        const Suite &suite = suites[size_t(s)];
        const QString file = XmlText(ReportPath(report.files[s]));
        w.writeStartElement(QStringLiteral("testsuite"));
        w.writeAttribute(QStringLiteral("name"), file);
        w.writeAttribute(QStringLiteral("tests"), QString::number(suite.cases.size()));
        w.writeAttribute(QStringLiteral("failures"), QString::number(suite.failures()));
        w.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        for (const KeyCase &c : suite.cases) {
            w.writeStartElement(QStringLiteral("testcase"));
            w.writeAttribute(QStringLiteral("name"), XmlText(c.name));
            w.writeAttribute(QStringLiteral("classname"), file);
            // Path and line come from the key's first finding, and lineFile may differ from the
            // target file that classname names.
            w.writeAttribute(QStringLiteral("file"), XmlText(ReportPath(c.findings[0]->lineFile)));
            w.writeAttribute(QStringLiteral("line"), QString::number(c.findings[0]->line));
            // Warnings wait until the loop ends, so they form one system-out element after the
            // failures, one line each.
            QStringList warnings;
            for (const ReportedFinding *f : c.findings) {
                if (!f->error) {
                    warnings << FindingLine(*f);
                    continue;
                }
                w.writeStartElement(QStringLiteral("failure"));
                w.writeAttribute(QStringLiteral("type"), XmlText(f->check));
                w.writeAttribute(QStringLiteral("message"), XmlText(f->message));
                // Each text is escaped on its own, so the only raw line breaks are the two added
                // here.
                w.writeCharacters(FindingLine(*f) + QStringLiteral("\nsource: ") +
                                  XmlText(f->source) + QStringLiteral("\ntarget: ") +
                                  XmlText(f->target));
                w.writeEndElement();
            }
            if (!warnings.isEmpty())
                w.writeTextElement(QStringLiteral("system-out"), warnings.join(u'\n'));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    out << xml;
}
