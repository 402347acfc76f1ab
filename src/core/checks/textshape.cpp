/*
 * Measures where a text breaks into lines and how many breaks surround its content. LineBreakAt
 * decides what a break is; CountLineBreaks and Lines advance by the length it returns, so CR LF
 * counts once. Positions are QString indexes, in UTF-16 units.
 */
#include "textshape.h"

#include "check.h"

int LineBreakAt(const QString &text, int at)
{
    if (at >= text.size())
        return 0;
    if (text[at] == u'\r')
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    return text[at] == u'\n' ? 1 : 0;
}

LineBreaks CountLineBreaks(const QString &text)
{
    LineBreaks b;
    const int n = int(text.size());
    int i = 0;
    bool atStart = true;
    int lastContentEnd = 0;
    int breaksSinceContent = 0;
    while (i < n) {
        const int len = LineBreakAt(text, i);
        if (len > 0) {
            ++b.total;
            if (atStart)
                ++b.leading;
            else
                ++breaksSinceContent;
            i += len;
            continue;
        }
        if (atStart) {
            atStart = false;
            b.leadingEnd = i;
        }
        // Content after a break shows that the break was an inner one. "\na\nb\n\n" ends with
        // total 4, leading 1, leadingEnd 1, trailing 2 and trailingStart 4.
        breaksSinceContent = 0;
        ++i;
        lastContentEnd = i;
    }
    if (atStart) { // only breaks: they all lead, none trail
        b.leadingEnd = n;
        b.trailingStart = n;
        return b;
    }
    b.trailing = breaksSinceContent;
    b.trailingStart = lastContentEnd;
    return b;
}

std::vector<Span> Lines(const QString &text)
{
    std::vector<Span> lines;
    int start = 0;
    for (int i = 0; i < text.size();) {
        const int len = LineBreakAt(text, i);
        if (len > 0) {
            lines.push_back(Span{start, i - start});
            i += len;
            start = i;
        } else {
            ++i;
        }
    }
    // Runs even when nothing follows the last break, so the result is never empty: "" gives one
    // empty line, "a\n" gives "a" and an empty line at 2.
    lines.push_back(Span{start, int(text.size()) - start});
    return lines;
}

bool IsBlank(QChar c)
{
    return c != u'\r' && c != u'\n' && c.isSpace();
}

bool WritesWithoutSpaces(int langId)
{
    switch (PrimaryLanguage(langId)) {
    case 0x04: // Chinese
    case 0x11: // Japanese
    case 0x1E: // Thai
    case 0x54: // Lao
    case 0x53: // Khmer
    case 0x55: // Myanmar
        return true;
    default:
        return false;
    }
}
