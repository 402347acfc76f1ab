#pragma once

#include "check.h"

#include <functional>
#include <memory>

using CheckFunction =
    std::function<void(const CheckInput &, const CheckOptions &, std::vector<Finding> &)>;

// A check made of a function; the findings it appends get the check's id.
std::unique_ptr<Check> MakeCheck(const QString &id, const QString &name, const QString &explanation,
                                 bool onByDefault, CheckFunction run);

using CheckList = std::vector<std::unique_ptr<Check>>;

// The built-in checks, by theme.
void AddFormatChecks(CheckList &checks);  // printf, qt-args, braces
void AddSpacingChecks(CheckList &checks); // newlines, escapes, tabs, whitespace-*, double-space
void AddMarkupChecks(CheckList &checks);  // brackets, quotes, tags, urls, emails, numbers
void AddWordingChecks(CheckList &checks); // accelerators, end-punctuation, double-words, ...

// Shorthand for the checks' findings.
inline Finding MakeFinding(Severity severity, const QString &message, int start = 0, int length = 0)
{
    return Finding{QString(), severity, message, start, length};
}

// A text shown inside a message, quoted.
inline QString Quoted(const QString &text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}
