#pragma once

#include <QString>

#include <vector>

// Small facts about a decoded phrase text that several checks share. A line break is CR LF,
// a lone LF or a lone CR.

// The length of the line break at `at`, 0 when there is none.
int LineBreakAt(const QString &text, int at);

struct LineBreaks
{
    int leading = 0;
    int trailing = 0;
    int total = 0;
    int leadingEnd = 0;    // where the text after the leading breaks starts
    int trailingStart = 0; // where the trailing breaks start
};
LineBreaks CountLineBreaks(const QString &text);

struct Span
{
    int start = 0;
    int length = 0;
};
// The lines of a text, without their breaks.
std::vector<Span> Lines(const QString &text);

// Blank but not a line break (space, tab, no-break space, ideographic space, ...).
bool IsBlank(QChar c);

// The primary languages whose writing puts no spaces between words or drops the final full
// stop of labels: Chinese, Japanese, Thai, Lao, Khmer, Myanmar.
bool WritesWithoutSpaces(int langId);
