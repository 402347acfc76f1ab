#pragma once

#include <QString>

#include <vector>

// A C format directive found in a text.
struct Directive
{
    int start = 0;
    int length = 0;
    int position = 0; // the n of "%n$", 0 when unnumbered
    QString type;     // length modifier and conversion, plus "*" for starred width/precision
    QString text(const QString &in) const { return in.mid(start, length); }
};

// "%s", "%-10lu", "% d", "%1$s"; "%%" and a "%" that starts no directive ("100%", "50% off")
// are text.
std::vector<Directive> PrintfDirectives(const QString &text);

// True when the text holds a conversion of strftime that printf does not know ("%H", "%Y",
// "%b", ...): a date format, whose "%a", "%e" or "%p" are no printf directives.
bool IsDateFormat(const QString &text);

// A named or numbered marker: `name` is "1" for "%1" and "{1}", "name" for "{name}".
struct Marker
{
    QString name;
    int start = 0;
    int length = 0;
};

// "%1" ... "%99", also "%L1"; not the "%1$s" or "%1d" of printf.
std::vector<Marker> QtArguments(const QString &text);

// "{0}", "{name}", "{0:N2}"; "{{" and "}}" are literal braces.
std::vector<Marker> BracePlaceholders(const QString &text);

inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
