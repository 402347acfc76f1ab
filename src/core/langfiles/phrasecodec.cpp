#include "phrasecodec.h"

QString WideReplaceAll(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return text;
    qsizetype at = text.indexOf(find, 0, Qt::CaseSensitive);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        result.append(QStringView(text).mid(from, at - from));
        result.append(replacement);
        from = at + find.size();
        at = text.indexOf(find, from, Qt::CaseSensitive);
    }
    result.append(QStringView(text).mid(from));
    return result;
}

QString EncodePhraseText(const QString &paneText)
{
    const QString backslash(QLatin1Char('\\'));
    const QString lineBreak = QStringLiteral("\\n");
    QString s = WideReplaceAll(paneText, backslash, QStringLiteral("\\\\"));
    s = WideReplaceAll(s, QStringLiteral("\r\n"), lineBreak);
    s = WideReplaceAll(s, QStringLiteral("\n"), lineBreak);
    s = WideReplaceAll(s, QStringLiteral("\r"), lineBreak);
    return WideReplaceAll(s, QStringLiteral("="), QStringLiteral("\\~"));
}

namespace {

// One pass over s[from, n) in place: every backslash followed by `escape` becomes `by` (at most
// two units), left to right; what a replacement writes is not read again by the same pass.
// Returns the new length.
qsizetype DecodePass(char16_t *s, qsizetype from, qsizetype n, char16_t escape, QStringView by)
{
    qsizetype w = from;
    for (qsizetype r = from; r < n;) {
        if (s[r] == u'\\' && r + 1 < n && s[r + 1] == escape) {
            for (QChar unit : by)
                s[w++] = unit.unicode();
            r += 2;
        } else {
            s[w++] = s[r++];
        }
    }
    return w;
}

} // namespace

QString DecodePhraseText(const QString &storedText)
{
    // The four passes in one buffer: none makes the text longer, and none changes what lies
    // before the first backslash. Most texts have no backslash and are shared as they are.
    const qsizetype from = storedText.indexOf(u'\\');
    if (from < 0)
        return storedText;
    QString s(storedText);
    char16_t *units = reinterpret_cast<char16_t *>(s.data()); // detaches: one copy
    qsizetype n = s.size();
    n = DecodePass(units, from, n, u'\\', u"\\");
    n = DecodePass(units, from, n, u'r', u"");
    n = DecodePass(units, from, n, u'n', u"\r\n");
    n = DecodePass(units, from, n, u'~', u"=");
    s.truncate(n);
    return s;
}
