#include "querytext.h"

#include "core/langfiles/phrasecodec.h"
#include "ansitext.h"

namespace {

struct Replacement
{
    const char16_t *find;
    const char16_t *by;
};

// Order matters: "%" goes before " " so the "%" of "%20" stays single, and "\n" runs after
// "\r\n" so it also splits the line break that step produced.
constexpr Replacement QuerySteps[] = {
    {u"\\\\", u"\\"},   {u"\\r\\n", u" \\n "}, {u"\\n", u" \\n "}, {u"\\r", u" \\n "},
    {u"\\~", u"="},     {u"%", u"%25"},        {u" ", u"%20"},     {u"#", u"%23"},
    {u"&", u""},        {u"<", u"-"},          {u"\u00C4", u"Ae"}, {u"\u00E4", u"ae"},
    {u"\u00D6", u"Oe"}, {u"\u00F6", u"oe"},    {u"\u00DC", u"Ue"}, {u"\u00FC", u"ue"},
    {u"\u00DF", u"ss"},
};

QString Replace(const QString &text, const char16_t *find, const char16_t *by)
{
    return WideReplaceAll(text, QString::fromUtf16(find), QString::fromUtf16(by));
}

} // namespace

QByteArray EncodeQueryText(const QString &storedSource)
{
    QString text = storedSource;
    for (const Replacement &step : QuerySteps)
        text = Replace(text, step.find, step.by);
    return ToAnsiText(text);
}

QString AnswerPaneText(const QByteArray &data)
{
    QString text = FromAnsiText(data);
    text = Replace(text, u"\\N", u"\\n");
    text = Replace(text, u"=", u"\\~");
    text = Replace(text, u"\n", u" ");
    return Replace(text, u"\\n", u"\n");
}
