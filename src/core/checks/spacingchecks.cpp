// Line breaks and blanks: the program often builds texts from pieces, so a lost break or
// space shows as run-together words.
#include "builtinchecks.h"
#include "core/editor/counted.h"
#include "placeholders.h"
#include "textshape.h"

#include <QHash>

namespace {

void CheckNewlines(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const LineBreaks s = CountLineBreaks(in.source);
    const LineBreaks t = CountLineBreaks(in.target);
    if (s.leading != t.leading) {
        out.push_back(MakeFinding(Severity::Error,
                                  QStringLiteral("starts with %1, the source with %2")
                                      .arg(Counted(t.leading, "line break", "line breaks"))
                                      .arg(s.leading),
                                  0, t.leadingEnd));
    }
    if (s.trailing != t.trailing) {
        out.push_back(MakeFinding(Severity::Error,
                                  QStringLiteral("ends with %1, the source with %2")
                                      .arg(Counted(t.trailing, "line break", "line breaks"))
                                      .arg(s.trailing),
                                  t.trailingStart, int(in.target.size()) - t.trailingStart));
    }
    if (s.leading == t.leading && s.trailing == t.trailing && s.total != t.total) {
        out.push_back(
            MakeFinding(Severity::Warning, QStringLiteral("has %1, the source %2")
                                               .arg(Counted(t.total, "line break", "line breaks"))
                                               .arg(s.total)));
    }
}

// Backslash sequences that the file format does not decode: "\t", "\"", "\x41", "\u00e9".
// In a target they are mostly a typed "\n" that will show as such.
std::vector<Span> Escapes(const QString &t)
{
    std::vector<Span> out;
    const int n = int(t.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (t[i] != u'\\')
            continue;
        const QChar c = t[i + 1];
        // A backslash named between quotes ('\', `\') is the character itself.
        if ((c == u'\'' || c == u'"') && i > 0 &&
            QStringView(u"'`\"\u00AB\u201C\u201E").contains(t[i - 1]))
            continue;
        int len = 0;
        if (QStringView(u"ntrabfv0\"'\\").contains(c)) {
            len = 2;
        } else if (c == u'x' || c == u'u') {
            int j = i + 2;
            while (j < n && j < i + (c == u'x' ? 4 : 6) &&
                   (IsAsciiDigit(t[j]) || QStringView(u"abcdefABCDEF").contains(t[j])))
                ++j;
            if (j > i + 2)
                len = j - i;
        }
        if (len > 0) {
            out.push_back(Span{i, len});
            i += len - 1;
        }
    }
    return out;
}

// The control character a C escape stands for ("\a" for BEL), or 0.
char16_t EscapedControl(QChar letter)
{
    switch (letter.unicode()) {
    case u'a':
        return 0x07;
    case u'b':
        return 0x08;
    case u't':
        return 0x09;
    case u'v':
        return 0x0B;
    case u'f':
        return 0x0C;
    default:
        return 0;
    }
}

void CheckEscapes(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (!in.targetFacts.mayHold('\\'))
        return;
    QHash<QString, int> allowed;
    for (const Span &e : Escapes(in.source))
        ++allowed[in.source.mid(e.start, e.length)];
    // The control characters the master holds as they are.
    QHash<char16_t, int> raw;
    for (const QChar c : in.source) {
        if (c.unicode() < 0x20)
            ++raw[c.unicode()];
    }
    for (const Span &e : Escapes(in.target)) {
        const QString text = in.target.mid(e.start, e.length);
        if (allowed[text]-- > 0)
            continue;
        // The same character, escaped here and raw in the master ("\a" for a BEL).
        if (const char16_t c = e.length == 2 ? EscapedControl(text[1]) : 0; c && raw[c]-- > 0)
            continue;
        out.push_back(MakeFinding(
            Severity::Warning,
            QStringLiteral("%1 will show as typed; the source has no such sequence here")
                .arg(Quoted(text)),
            e.start, e.length));
    }
}

void CheckTabs(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const int s = int(in.source.count(u'\t'));
    const int t = int(in.target.count(u'\t'));
    if (s != t) {
        const int at = int(in.target.indexOf(u'\t'));
        out.push_back(MakeFinding(
            Severity::Warning,
            QStringLiteral("has %1, the source %2").arg(Counted(t, "tab", "tabs")).arg(s),
            std::max(at, 0), at >= 0 ? 1 : 0));
    }
}

int LeadingBlanks(const QString &t)
{
    int i = 0;
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    return i;
}

int TrailingBlanks(const QString &t)
{
    int i = int(t.size());
    while (i > 0 && IsBlank(t[i - 1]))
        --i;
    return int(t.size()) - i;
}

void CheckWhitespaceStart(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const int s = LeadingBlanks(in.source);
    const int t = LeadingBlanks(in.target);
    if (s != t) {
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("starts with %1, the source with %2")
                                      .arg(Counted(t, "blank", "blanks"))
                                      .arg(s),
                                  0, t));
    }
}

void CheckWhitespaceEnd(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const int s = TrailingBlanks(in.source);
    const int t = TrailingBlanks(in.target);
    // Scripts without spaces between words need no blank before what follows.
    if (s == t || (t == 0 && WritesWithoutSpaces(in.targetLangId)))
        return;
    out.push_back(MakeFinding(Severity::Warning,
                              QStringLiteral("ends with %1, the source with %2")
                                  .arg(Counted(t, "blank", "blanks"))
                                  .arg(s),
                              int(in.target.size()) - t, t));
}

// The first run of two or more spaces between words, or -1. With `slipsOnly`, the first that
// reads as a slip: two spaces after a sentence's end are a typing habit, and three or more,
// or any at a line's start, line up columns or indent help texts.
Span InnerDoubleSpace(const QString &t, bool slipsOnly)
{
    const int begin = LeadingBlanks(t);
    const int end = int(t.size()) - TrailingBlanks(t);
    for (int i = begin; i + 1 < end; ++i) {
        if (t[i] != u' ' || t[i + 1] != u' ')
            continue;
        int j = i + 2;
        while (j < end && t[j] == u' ')
            ++j;
        if (j == end)
            break;
        if (!slipsOnly || (j - i == 2 && !QStringView(u".!?\r\n").contains(t[i - 1])))
            return Span{i, j - i};
        i = j - 1;
    }
    return Span{-1, 0};
}

void CheckDoubleSpace(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (!in.targetFacts.mayHoldTwoSpaces())
        return;
    const Span t = InnerDoubleSpace(in.target, true);
    // A source that lines things up with spaces may be followed, and so may the original
    // where the master dropped it: a date format pads its fields to line up a column
    // ("%b %e  %Y" under "%b %e %H:%M").
    if (t.start < 0 || InnerDoubleSpace(in.source, false).start >= 0 ||
        (in.targetFacts.mayHold('%') && IsDateFormat(in.target)))
        return;
    out.push_back(
        MakeFinding(Severity::Warning, QStringLiteral("two spaces in a row"), t.start, t.length));
}

} // namespace

void AddSpacingChecks(CheckList &checks)
{
    // Off by default: those whose findings on shipped, reviewed catalogues were mostly
    // deliberate adaptations (bench/README.md, "Precision of the checks").
    checks.push_back(MakeCheck(QStringLiteral("newlines"), QStringLiteral("Line breaks"),
                               QStringLiteral("Leading and trailing line breaks, and their total, "
                                              "must be as in the source."),
                               false, CheckNewlines));
    checks.push_back(MakeCheck(
        QStringLiteral("escapes"), QStringLiteral("Escape sequences"),
        QStringLiteral("Backslash sequences such as \\t or \\\" that the source does not have "
                       "will show as typed."),
        true, CheckEscapes));
    checks.push_back(MakeCheck(QStringLiteral("tabs"), QStringLiteral("Tabs"),
                               QStringLiteral("The number of tabs must be as in the source."),
                               false, CheckTabs));
    checks.push_back(MakeCheck(QStringLiteral("whitespace-start"), QStringLiteral("Leading blanks"),
                               QStringLiteral("Blanks at the start must be as in the source."),
                               false, CheckWhitespaceStart));
    checks.push_back(MakeCheck(QStringLiteral("whitespace-end"), QStringLiteral("Trailing blanks"),
                               QStringLiteral("Blanks at the end must be as in the source."), false,
                               CheckWhitespaceEnd));
    checks.push_back(MakeCheck(QStringLiteral("double-space"), QStringLiteral("Double spaces"),
                               QStringLiteral("Two spaces in a row between words, where the "
                                              "source has none."),
                               true, CheckDoubleSpace));
}
