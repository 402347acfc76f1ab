#include "clijson.h"
#include "clirun.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <functional>

// Qt writes a lone surrogate as an escape that strict readers reject; the output must carry a
// replacement character instead, and leave every other escape and text alone.
TEST(CliJson, LoneSurrogatesBecomeReplacementCharacters)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {R"(["\ud800"])", R"(["\ufffd"])"},
        {R"(["a\udc00b"])", R"(["a\ufffdb"])"},
        {R"(["\ud800\u0041"])", R"(["\ufffd\u0041"])"},
        {R"(["\ud83d\ude00"])", R"(["\ud83d\ude00"])"}, // a pair is a character
        {R"(["\\ud800"])", R"(["\\ud800"])"},           // a backslash, then text
        {R"(["\\\ud800"])", R"(["\\\ufffd"])"},
        {R"(["\udbff\udbff\udfff"])", R"(["\ufffd\udbff\udfff"])"},
        {R"(["x\u00e9\"\n"])", R"(["x\u00e9\"\n"])"},
        {R"(["\ud800)", R"(["\ufffd)"}, // cut short: still no lone surrogate
        {R"(["\u12"])", R"(["\u12"])"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceLoneSurrogateEscapes(c.in), c.out) << c.in.constData();

    const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) +
                         QString::fromUtf8("\xF0\x9F\x98\x80");
    const QByteArray json = ValidJson(QJsonDocument(QJsonArray{text}), false);
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder.decode(json));
    EXPECT_FALSE(decoder.hasError());
    EXPECT_FALSE(json.contains("\\ud800")) << json.constData();
    EXPECT_EQ(QJsonDocument::fromJson(json).array().at(0).toString(),
              QString::fromUtf8("a\xEF\xBF\xBD"
                                "b\xEF\xBF\xBD\xF0\x9F\x98\x80"));
}

// A reader takes a U+FEFF that starts a string for a byte order mark and drops it, unless it is
// escaped.
TEST(CliJson, AZeroWidthNoBreakSpaceComesBackWhereverItStands)
{
    for (const char16_t *units : {u"\xfeff\xfedb", u"a\xfeff", u"\xfeff"}) {
        const QString text(reinterpret_cast<const QChar *>(units),
                           qsizetype(std::char_traits<char16_t>::length(units)));
        const QByteArray json = ValidJson(QJsonDocument(QJsonObject{{text, text}}), false);
        const QJsonObject back = QJsonDocument::fromJson(json).object();
        EXPECT_EQ(back.value(text).toString(), text) << json.constData();
    }
}

// Every command's JSON gives texts as the panes show them: a stored "\n" is a line break, a
// stored "\~" an "=", a stored "\\" one backslash; never the file's escapes.
TEST(CliJson, EveryCommandGivesTextsDecoded)
{
    TestFolder dir;
    const QString germanText = QStringLiteral("Datei %s\nöffnen = ja \\ nein");
    const QString englishText = QStringLiteral("Open file\nnow = yes \\ no");
    const QString german = dir.write(
        "German.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]",
                                 "Open=Datei %s\\nöffnen \\~ ja \\\\ nein", "Quit=Ende"}));
    const QString english =
        dir.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]",
                                            "Open=Open file\\nnow \\~ yes \\\\ no", "Quit=Quit"}));
    const QString memory = dir.path("memory.sqlite");
    ASSERT_EQ(Cli({"memory", "import", english, "--memory", memory}).status, 0);
    const QString empty =
        dir.write("Empty.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Quit"}));

    struct Case
    {
        const char *name;
        QStringList args;
        std::function<QJsonObject(const QJsonDocument &)> entry;
    };
    const auto first = [](const QJsonDocument &doc) { return doc.array().at(0).toObject(); };
    const Case cases[] = {
        {"check", {"check", german, english, "--format", "json", "--checks", "printf"}, first},
        {"memory lookup",
         {"memory", "lookup", "--source-lang", "1031", "--target-lang", "1033",
          "Datei %s\\nöffnen \\~ ja \\\\ nein", "--format", "json", "--memory", memory},
         first},
        {"memory search",
         {"memory", "search", "öffnen = ja", "--format", "json", "--memory", memory},
         first},
        {"pretranslate",
         {"pretranslate", german, empty, "--dry-run", "--format", "json", "--memory", memory},
         [](const QJsonDocument &doc) {
             return doc.object().value("keys").toArray().at(0).toObject();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutcome run = Cli(c.args);
        EXPECT_LE(run.status, 1) << run.err.toStdString();
        const QJsonObject entry = c.entry(QJsonDocument::fromJson(run.out.toUtf8()));
        EXPECT_EQ(entry.value("source").toString(), germanText) << run.out.toStdString();
        EXPECT_EQ(entry.value("target").toString(), englishText) << run.out.toStdString();
    }
}
