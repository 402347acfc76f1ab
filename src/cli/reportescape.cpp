/*
 * Copies a text one UTF-16 unit at a time and puts an escape in place of each unit BreaksLog
 * picks.
 */
#include "reportescape.h"

namespace {

bool BreaksLog(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString EscapeForLog(QStringView text, LogEscape style)
{
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (!BreaksLog(c) || (style == LogEscape::Json && c == u'\n')) {
            out += qc;
            continue;
        }
        if (style == LogEscape::Text && c == u'\n')
            out += QLatin1String("\\n");
        else if (style == LogEscape::Text && c == u'\r')
            out += QLatin1String("\\r");
        else if (style == LogEscape::Text && c == u'\t')
            out += QLatin1String("\\t");
        else
            out += QLatin1String("\\u") +
                   QString::number(int(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return out;
}
