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

QString DecodePhraseText(const QString &storedText)
{
    QString s = WideReplaceAll(storedText, QStringLiteral("\\\\"), QStringLiteral("\\"));
    s = WideReplaceAll(s, QStringLiteral("\\r"), QString());
    s = WideReplaceAll(s, QStringLiteral("\\n"), QStringLiteral("\r\n"));
    return WideReplaceAll(s, QStringLiteral("\\~"), QStringLiteral("="));
}
