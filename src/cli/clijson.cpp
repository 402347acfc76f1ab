#include "clijson.h"

#include "core/langfiles/phrasecodec.h"

#include <QJsonDocument>

namespace {

// The UTF-16 unit of the escape "\uXXXX" that starts at `at`, or -1.
int EscapedUnit(const QByteArray &json, qsizetype at)
{
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u')
        return -1;
    bool ok = false;
    const int unit = json.mid(at + 2, 4).toInt(&ok, 16);
    return ok ? unit : -1;
}

bool IsHigh(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

QByteArray ReplaceLoneSurrogateEscapes(const QByteArray &json)
{
    if (!json.contains("\\u"))
        return json;
    QByteArray out;
    out.reserve(json.size());
    for (qsizetype i = 0; i < json.size();) {
        if (json[i] != '\\') {
            out += json[i++];
            continue;
        }
        const int unit = EscapedUnit(json, i);
        if (unit < 0) {
            // Any other escape is two characters ("\\", "\n", ...): copy both, so the second
            // never starts an escape of its own.
            out += json.mid(i, 2);
            i += 2;
            continue;
        }
        if (IsHigh(unit) && IsLow(EscapedUnit(json, i + 6))) {
            out += json.mid(i, 12);
            i += 12;
            continue;
        }
        out += (IsHigh(unit) || IsLow(unit)) ? QByteArrayLiteral("\\ufffd") : json.mid(i, 6);
        i += 6;
    }
    return out;
}

QByteArray ValidJson(const QJsonDocument &document, bool indented)
{
    QByteArray json = ReplaceLoneSurrogateEscapes(
        document.toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact));
    // U+FEFF goes out as an escape: readers (Qt's among them) drop one that starts a string as
    // a byte order mark. Its three bytes stand for nothing else in UTF-8.
    return json.replace("\xEF\xBB\xBF", "\\ufeff");
}

QString PlainLineBreaks(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString JsonText(const QString &storedText)
{
    return PlainLineBreaks(DecodePhraseText(storedText));
}
