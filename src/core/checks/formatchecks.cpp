// Placeholders the program fills at run time: a lost or changed one garbles or crashes it.
#include "builtinchecks.h"
#include "placeholders.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// Argument number -> directive; unnumbered directives count 1, 2, 3, ...
std::map<int, const Directive *> ByArgument(const std::vector<Directive> &ds)
{
    std::map<int, const Directive *> out;
    int next = 0;
    for (const Directive &d : ds)
        out.emplace(d.position > 0 ? d.position : ++next, &d);
    return out;
}

// A singular form may leave the count out ("ein Byte", "%s: one file") where the target
// keeps it ("%d octet"): the program passes the number all the same, after the arguments the
// source shows or at its own number. So an integer the source lacks is no fault where the
// source says "one" in words.
bool SingularLeavesOut(const CheckInput &in, int arg, const Directive &d,
                       const std::map<int, const Directive *> &want)
{
    if (!QStringView(u"du").contains(d.type.back()) || d.type.contains(u'*'))
        return false;
    const bool numbered =
        std::all_of(want.begin(), want.end(), [](const auto &w) { return w.second->position > 0; });
    if (!numbered && !want.empty() && arg < want.rbegin()->first)
        return false;
    static const QRegularExpression one(
        QStringLiteral(R"((?<![\w%])(?:one|a single|ein|eine|einen|einem|einer|eines|un|une|uno|)"
                       R"(una)(?!\w))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return one.match(in.source).hasMatch();
}

void CheckPrintf(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    // Directives and date fields all start with "%", which most texts do not hold.
    if (!in.sourceFacts.mayHold('%') && !in.targetFacts.mayHold('%'))
        return;
    // A date format translated as one: its order and fields follow the target language.
    if (IsDateFormat(in.source) && IsDateFormat(in.target))
        return;
    const std::vector<Directive> source = PrintfDirectives(in.source);
    const std::vector<Directive> target = PrintfDirectives(in.target);
    if (source.empty() && target.empty())
        return;
    // Numbered and plain directives may not share one text; across the two texts they may
    // differ, since plain ones count 1, 2, 3... and C accepts either form of the same list.
    const bool targetNumbered =
        std::any_of(target.begin(), target.end(), [](const Directive &d) { return d.position; });
    const auto want = ByArgument(source);
    const auto have = ByArgument(target);
    for (const Directive &d : target) {
        if (d.position == 0 && targetNumbered) {
            out.push_back(MakeFinding(Severity::Error,
                                      QStringLiteral("%1 needs its argument number, as the "
                                                     "other directives have theirs")
                                          .arg(Quoted(d.text(in.target))),
                                      d.start, d.length));
            return;
        }
    }
    // %n writes through a pointer: a translation that brings one the source does not have
    // at that argument is an attack, never a wording. The program's own %n (glibc's
    // assertion message) is kept as it is.
    for (const auto &[arg, d] : have) {
        if (!d->type.endsWith(u'n'))
            continue;
        const auto it = want.find(arg);
        if (it != want.end() && it->second->type == d->type)
            continue;
        out.push_back(MakeFinding(Severity::Error,
                                  QStringLiteral("%1 writes to memory; translations must "
                                                 "not hold it")
                                      .arg(Quoted(d->text(in.target))),
                                  d->start, d->length));
        return;
    }
    for (const auto &[arg, d] : have) {
        const auto it = want.find(arg);
        if (it == want.end()) {
            if (SingularLeavesOut(in, arg, *d, want))
                continue;
            out.push_back(MakeFinding(
                Severity::Error,
                QStringLiteral("%1 is not in the source").arg(Quoted(d->text(in.target))), d->start,
                d->length));
        } else if (it->second->type != d->type) {
            out.push_back(MakeFinding(
                Severity::Error,
                QStringLiteral("%1 stands where the source has %2")
                    .arg(Quoted(d->text(in.target)), Quoted(it->second->text(in.source))),
                d->start, d->length));
        }
    }
    for (const auto &[arg, d] : want) {
        if (!have.count(arg)) {
            out.push_back(MakeFinding(
                Severity::Error, QStringLiteral("%1 is missing").arg(Quoted(d->text(in.source)))));
        }
    }
}

// The same set of markers on both sides; the order is free.
void CompareMarkers(const QString &source, const QString &target, const std::vector<Marker> &want,
                    const std::vector<Marker> &have, std::vector<Finding> &out)
{
    QSet<QString> wanted;
    for (const Marker &m : want)
        wanted.insert(m.name);
    QSet<QString> had;
    for (const Marker &m : have) {
        had.insert(m.name);
        if (!wanted.contains(m.name)) {
            out.push_back(MakeFinding(Severity::Error,
                                      QStringLiteral("%1 is not in the source")
                                          .arg(Quoted(target.mid(m.start, m.length))),
                                      m.start, m.length));
        }
    }
    QSet<QString> reported;
    for (const Marker &m : want) {
        if (!had.contains(m.name) && !reported.contains(m.name)) {
            reported.insert(m.name);
            out.push_back(MakeFinding(
                Severity::Error,
                QStringLiteral("%1 is missing").arg(Quoted(source.mid(m.start, m.length)))));
        }
    }
}

} // namespace

void AddFormatChecks(CheckList &checks)
{
    checks.push_back(MakeCheck(
        QStringLiteral("printf"), QStringLiteral("Format directives"),
        QStringLiteral("C format directives (%s, %-10lu, %1$s) must match the source; numbered "
                       "ones may change places."),
        true, CheckPrintf));
    checks.push_back(
        MakeCheck(QStringLiteral("qt-args"), QStringLiteral("Numbered arguments (%1)"),
                  QStringLiteral("Numbered markers %1 to %99 must be the same as in the source."),
                  true, [](const CheckInput &in, const CheckOptions &, std::vector<Finding> &out) {
                      if (!in.sourceFacts.mayHold('%') && !in.targetFacts.mayHold('%'))
                          return;
                      CompareMarkers(in.source, in.target, QtArguments(in.source),
                                     QtArguments(in.target), out);
                  }));
    checks.push_back(MakeCheck(
        QStringLiteral("braces"), QStringLiteral("Brace placeholders"),
        QStringLiteral("Placeholders in braces, {0} or {name}, must be the same as in the source."),
        true, [](const CheckInput &in, const CheckOptions &, std::vector<Finding> &out) {
            if (!in.sourceFacts.mayHold('{') && !in.targetFacts.mayHold('{'))
                return;
            CompareMarkers(in.source, in.target, BracePlaceholders(in.source),
                           BracePlaceholders(in.target), out);
        }));
}
