/*
 * Finds the substitution markers of a text in three separate syntaxes: printf directives, Qt's
 * numbered arguments and names in braces. Each scanner walks the text from left to right, shares
 * no state with the others and reports offsets into the text as given, so callers can cut or blank
 * a marker in place. A match is stepped over whole, while a failed one gives up only its opening
 * character, so a marker right behind it is still found. The date test walks the same way but
 * stops at its first hit.
 */
#include "placeholders.h"

#include <algorithm>

namespace {

// Moves i past the digits; without any it returns 0 and leaves i where it was.
int ReadNumber(const QString &t, int &i)
{
    int value = 0;
    while (i < t.size() && IsAsciiDigit(t[i])) {
        // The cap keeps the product far inside an int however many digits follow; they are still
        // consumed.
        value = std::min(value * 10 + (t[i].unicode() - u'0'), 100000);
        ++i;
    }
    return value;
}

// Reads one directive at t[at] == '%'; false when what follows is no directive ("100%",
// "50% off").
bool ReadDirective(const QString &t, int at, Directive &d)
{
    const int n = int(t.size());
    int i = at + 1;
    d = Directive{};
    d.start = at;
    // "%n$"
    if (i < n && IsAsciiDigit(t[i]) && t[i] != u'0') {
        // Read ahead on a copy: in "%5d" no '$' follows, so i stays put and the 5 is read again as
        // the width.
        int j = i;
        const int number = ReadNumber(t, j);
        if (j < n && t[j] == u'$') {
            d.position = number;
            i = j + 1;
        }
    }
    bool spaceFlag = false;
    const int flagStart = i;
    while (i < n && QStringView(u"-+ #0'").contains(t[i])) {
        spaceFlag = spaceFlag || t[i] == u' ';
        ++i;
    }
    // "%5d" and "%d" both end up as type "d", but "%*d" becomes "w*d", since a star takes one more
    // argument. In "%1$*2$d" the "2$" is skipped and its number dropped.
    const auto readCount = [&](const char *mark) {
        if (i < n && t[i] == u'*') {
            ++i;
            int j = i;
            ReadNumber(t, j);
            if (j > i && j < n && t[j] == u'$')
                i = j + 1;
            d.type += QLatin1String(mark);
        } else {
            ReadNumber(t, i);
        }
    };
    const bool flagged = i > flagStart;
    const int sizeStart = i;
    readCount("w*");
    if (i < n && t[i] == u'.') {
        ++i;
        readCount("p*");
    }
    const bool sized = i > sizeStart;
    // Longer modifiers come first: if "l" were tried before "ll", "%lld" would stop at its second
    // l and fail.
    static const char *const lengths[] = {"hh", "ll", "I64", "I32", "h", "l",
                                          "L",  "q",  "j",   "z",   "t", "I"};
    for (const char *m : lengths) {
        const QLatin1String mod(m);
        if (QStringView(t).sliced(i).startsWith(mod)) {
            d.type += mod;
            i += int(mod.size());
            break;
        }
    }
    if (i >= n || !QStringView(u"diouxXeEfFgGaAcspnCS").contains(t[i]))
        return false;
    // "% of", "% sure": a space flag before a letter conversion that runs on into a word is
    // prose, not a directive.
    if (spaceFlag && i + 1 < n && t[i + 1].isLetter())
        return false;
    // "%-encoding", "%-e": a floating-point conversion without a width that has flags or
    // runs on into a word is prose too ("%.1fKB" keeps its precision and stays a directive).
    // C texts do not write it so, and a float read in error garbles a number, never memory.
    if (!sized && QStringView(u"eEfFgGaA").contains(t[i]) &&
        (flagged || (i + 1 < n && t[i + 1].isLetter())))
        return false;
    d.type += t[i] == u'i' ? QChar(u'd') : t[i];
    d.length = i + 1 - at;
    return true;
}

} // namespace

std::vector<Directive> PrintfDirectives(const QString &t)
{
    std::vector<Directive> out;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] != u'%')
            continue;
        if (i + 1 < t.size() && t[i + 1] == u'%') {
            ++i; // "%%" is a literal percent sign
            continue;
        }
        Directive d;
        if (ReadDirective(t, i, d)) {
            out.push_back(d);
            // Ends on the directive's last character, as the loop's own ++i steps off it.
            i += d.length - 1;
        }
    }
    return out;
}

bool IsDateFormat(const QString &t)
{
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'%')
            continue;
        if (QStringView(u"HMYyTZBbRkP").contains(t[i + 1]))
            return true;
        // Skips the second sign of "%%", or "%%H" would pass for a date.
        if (t[i + 1] == u'%')
            ++i;
    }
    return false;
}

std::vector<Marker> QtArguments(const QString &t)
{
    std::vector<Marker> out;
    const int n = int(t.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (t[i] != u'%')
            continue;
        int j = i + 1;
        if (t[j] == u'L')
            ++j;
        if (j >= n || !IsAsciiDigit(t[j]) || t[j] == u'0')
            continue;
        const int digitsStart = j;
        ++j;
        if (j < n && IsAsciiDigit(t[j]))
            ++j;
        if (j < n) {
            const QChar next = t[j];
            // A third digit gives no marker at all: "%123" is not read as "%12" and a 3.
            if (next == u'$' || IsAsciiDigit(next) ||
                (IsAsciiLetter(next) && QStringView(u"diouxXeEfFgGaAcspnhlLqjzt").contains(next)))
                continue;
            // "%5.2f" is left to printf, but the full stop in "Open %1." does not cost the marker.
            if (next == u'.' && j + 1 < n && (IsAsciiDigit(t[j + 1]) || t[j + 1] == u'*'))
                continue;
        }
        // The name leaves out the L, so "%L1" and "%1" are both named "1"; the length covers it.
        out.push_back(Marker{t.mid(digitsStart, j - digitsStart), i, j - i});
        i = j - 1;
    }
    return out;
}

std::vector<Marker> BracePlaceholders(const QString &t)
{
    std::vector<Marker> out;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        if (t[i] != u'{')
            continue;
        if (i + 1 < n && t[i + 1] == u'{') {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && (IsAsciiLetter(t[j]) || IsAsciiDigit(t[j]) || t[j] == u'_'))
            ++j;
        if (j == i + 1)
            continue;
        const QString name = t.mid(i + 1, j - i - 1);
        if (j < n && t[j] == u':') {
            // "{0:N2}" gives the name "0" and the length 6. Another '{' ends the search without a
            // marker, and the outer loop then tries that one.
            while (j < n && t[j] != u'}' && t[j] != u'{')
                ++j;
        }
        if (j < n && t[j] == u'}') {
            out.push_back(Marker{name, i, j + 1 - i});
            i = j;
        }
    }
    return out;
}
