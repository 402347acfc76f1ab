// The glossary check and the matching of terms: inflected forms through the stemmers, "&"
// accelerators, case, whole words and multi-word terms.
#include "core/glossary/glossary.h"
#include "core/glossary/glossarycheck.h"

#include <gtest/gtest.h>

namespace {

// Windows language identifiers, the same numbers that LangID holds in a language file.
constexpr int German = 1031;
constexpr int English = 1033;
constexpr int French = 1036;
constexpr int Spanish = 3082;
constexpr int Japanese = 1041;

// The order of the concepts matters: the span tests expect "file" as entry 0 and "printer" as
// entry 1. Tags come with and without a region on purpose, since "de-DE" and "de" must both serve
// German. "folder" has no English term and "preview" has two German ones, either of which is
// accepted.
std::shared_ptr<const Glossary> Terms()
{
    return std::make_shared<const Glossary>(std::vector<GlossaryConcept>{
        {"file", {{"de-DE", "Datei"}, {"en", "file"}, {"fr", "fichier"}}},
        {"printer", {{"de", "Drucker"}, {"en-US", "printer"}, {"fr-FR", "imprimante"}}},
        {"save-as", {{"en", "Save As"}, {"de", "Speichern unter"}, {"fr", "Enregistrer sous"}}},
        {"preview", {{"en", "print preview"}, {"de", "Seitenansicht"}, {"de", "Druckvorschau"}}},
        {"folder", {{"de", "Ordner"}, {"ja", "フォルダー"}}},
    });
}

struct Case
{
    int sourceLang;
    int targetLang;
    const char16_t *source;
    const char16_t *target;
    bool flagged;
};

TEST(GlossaryCheck, FlagsATermWithoutItsAgreedTranslation)
{
    // Several rows tell near misses apart. "Unter speichern" has both words of the term in the
    // wrong order and is flagged. "Save the file as" does not hold "Save As", because the words
    // are not adjacent, but it does hold "file", which "Datei" satisfies. "Profile" contains
    // "file" only as part of a word, so "Datei" counts as untranslated. With language 0 the source
    // has no terms to look for, and nothing is flagged.
    const std::vector<Case> cases = {
        // The agreed translation, as is and inflected on either side.
        {German, English, u"Datei öffnen", u"Open file", false},
        {German, English, u"Datei öffnen", u"Open document", true},
        {German, English, u"Dateien löschen", u"Delete files", false},
        {German, English, u"Dateien löschen", u"Delete documents", true},
        {English, German, u"Printer settings", u"Einstellungen des Druckers", false},
        {English, German, u"Printers", u"Drucker", false},
        {English, German, u"Printer", u"Ausgabegerät", true},
        {German, French, u"Dateien kopieren", u"Copier les fichiers", false},
        {German, French, u"Datei kopieren", u"Copier le document", true},
        {German, French, u"Der Drucker", u"L'imprimante", false},
        // Accelerators and case.
        {German, English, u"&Datei", u"&File", false},
        {German, English, u"&Datei", u"&Document", true},
        {German, English, u"Da&tei", u"F&ile", false},
        {German, English, u"DATEI", u"FILE", false},
        // Whole words only: a compound holds no term, nor does a target word holding it.
        {German, English, u"Dateiname", u"Name", false},
        {German, English, u"Datei", u"Profile", true},
        // Several words: their sequence, in any case, and any of the agreed translations.
        {English, German, u"Save As...", u"Speichern unter...", false},
        {English, German, u"&Save as...", u"Unter speichern...", true},
        {English, German, u"Save the file as", u"Datei speichern als", false},
        {English, German, u"Show the print preview", u"Druckvorschau zeigen", false},
        {English, German, u"Show the print preview", u"Seitenansicht zeigen", false},
        {English, German, u"Show the print preview", u"Vorschau zeigen", true},
        {English, German, u"Print the preview", u"Vorschau drucken", false},
        // No agreed translation for the language, or a language the glossary lacks.
        {German, Spanish, u"Datei", u"Documento", false},
        {German, Japanese, u"Datei", u"ドキュメント", false},
        // Scripts without spaces: the term anywhere in the run of characters.
        {German, Japanese, u"Ordner öffnen", u"フォルダーを開く", false},
        {German, Japanese, u"Ordner öffnen", u"ディレクトリを開く", true},
        {0, English, u"Datei", u"Document", false},
    };
    // One check serves all cases, so run must judge each pair without anything left from the one
    // before.
    const GlossaryCheck check(Terms());
    for (const Case &c : cases) {
        CheckInput input;
        input.source = QString::fromUtf16(c.source);
        input.target = QString::fromUtf16(c.target);
        input.sourceLangId = c.sourceLang;
        input.targetLangId = c.targetLang;
        std::vector<Finding> findings;
        check.run(input, {}, findings);
        // A case only says whether something is found; a failure prints the first message, read
        // only when there is one.
        EXPECT_EQ(!findings.empty(), c.flagged)
            << input.source.toStdString() << " -> " << input.target.toStdString()
            << (findings.empty() ? "" : " says: " + findings[0].message.toStdString());
        for (const Finding &f : findings) {
            EXPECT_EQ(f.check, QStringLiteral("glossary"));
            EXPECT_EQ(f.severity, Severity::Warning);
        }
    }
}

TEST(GlossaryCheck, NamesTheTermAndEveryAgreedTranslationOncePerConcept)
{
    const GlossaryCheck check(Terms());
    CheckInput input;
    // "print preview" occurs twice, in different case, but may give only one finding.
    input.source = QStringLiteral("Print preview: print preview of the printer");
    input.target = QStringLiteral("Vorschau des Geräts");
    input.sourceLangId = English;
    input.targetLangId = German;
    std::vector<Finding> findings;
    check.run(input, {}, findings);
    // The findings follow the source text, not the glossary: "printer" is listed before "preview"
    // there, yet comes second here.
    ASSERT_EQ(findings.size(), 2u);
    // The message quotes the term as the glossary spells it, not as the text does, and joins the
    // agreed translations with "or" in glossary order.
    EXPECT_EQ(findings[0].message, QStringLiteral("The term \"print preview\" is not translated "
                                                  "as agreed: \"Seitenansicht\" or "
                                                  "\"Druckvorschau\""));
    EXPECT_EQ(findings[1].message,
              QStringLiteral("The term \"printer\" is not translated as agreed: \"Drucker\""));
}

TEST(GlossaryCheck, ADeprecatedTermInTheTargetIsAFindingAndNeverTheAgreedOne)
{
    // The third value of a term marks it as deprecated. "view" is deprecated in one concept and
    // agreed in another, and "tray" is deprecated with no English term to replace it.
    const GlossaryCheck check(std::make_shared<const Glossary>(std::vector<GlossaryConcept>{
        {"folder", {{"de", "Ordner"}, {"en", "folder"}, {"en", "directory", true}}},
        {"file", {{"de", "Datei"}, {"en", "file"}}},
        {"old", {{"de", "Sicht"}, {"en", "view", true}}},
        {"view", {{"de", "Ansicht"}, {"en", "view"}}},
        {"gone", {{"de", "Ablage"}, {"en", "tray", true}}},
    }));
    struct Deprecated
    {
        const char16_t *source;
        const char16_t *target;
        std::vector<QString> messages;
        // Null where no finding is expected.
        const char16_t *span; // of the first finding
    };
    // "Open directory" gives two findings, the deprecated term first: "directory" is reported and
    // also does not count as a translation of "Ordner". "Directories" is matched in its inflected
    // form, so the message names "directory" while the span covers the word as it stands in the
    // text. "Sicht" has only a deprecated English term and so demands nothing. For "tray" the
    // message has no "use" part, as there is nothing to suggest.
    const std::vector<Deprecated> cases = {
        {u"Ordner öffnen", u"Open folder", {}, nullptr},
        {u"Ordner öffnen",
         u"Open directory",
         {"The term \"directory\" is deprecated in the glossary: use \"folder\"",
          "The term \"Ordner\" is not translated as agreed: \"folder\""},
         u"directory"},
        {u"Datei öffnen",
         u"Open the file of the Directories",
         {"The term \"directory\" is deprecated in the glossary: use \"folder\""},
         u"Directories"},
        // A term agreed in one concept and deprecated in another is agreed.
        {u"Ansicht", u"View", {}, nullptr},
        {u"Sicht", u"View", {}, nullptr},
        {u"Datei", u"file tray", {"The term \"tray\" is deprecated in the glossary"}, u"tray"},
    };
    for (const Deprecated &c : cases) {
        CheckInput input;
        input.source = QString::fromUtf16(c.source);
        input.target = QString::fromUtf16(c.target);
        input.sourceLangId = German;
        input.targetLangId = English;
        std::vector<Finding> findings;
        check.run(input, {}, findings);
        std::vector<QString> messages;
        for (const Finding &f : findings)
            messages.push_back(f.message);
        // Compares the whole list, so number, wording and order of the findings are all fixed.
        EXPECT_EQ(messages, c.messages) << input.target.toStdString();
        // The comparison above does not stop the test when it fails, so the list may still be
        // empty here.
        if (c.span && !findings.empty()) {
            EXPECT_EQ(input.target.mid(findings[0].start, findings[0].length),
                      QString::fromUtf16(c.span));
        }
    }
    // The source's language plays no part: a target in a pair the glossary lacks a source for.
    CheckInput input;
    // The glossary has no Spanish terms, so no agreed translation can be missing; the one finding
    // comes from the target alone.
    input.source = QStringLiteral("Abrir");
    input.target = QStringLiteral("Open directory");
    input.sourceLangId = Spanish;
    input.targetLangId = English;
    std::vector<Finding> findings;
    check.run(input, {}, findings);
    EXPECT_EQ(findings.size(), 1u);
}

TEST(GlossaryCheck, FindsNothingWithoutAGlossary)
{
    CheckInput input;
    input.source = QStringLiteral("Datei");
    input.target = QStringLiteral("Document");
    input.sourceLangId = German;
    input.targetLangId = English;
    // A null pointer and a glossary without concepts must both give a check that can be run.
    for (const auto &glossary :
         {std::shared_ptr<const Glossary>(), std::make_shared<const Glossary>()}) {
        std::vector<Finding> findings;
        MakeGlossaryCheck(glossary)->run(input, {}, findings);
        EXPECT_TRUE(findings.empty());
    }
}

TEST(GlossaryMatch, GivesEachTermsSpanInTheText)
{
    const auto glossary = Terms();
    const QString text = QStringLiteral("Die &Dateien des Druckers, Dateiname");
    // "de" also finds the term tagged "de-DE".
    const std::vector<TermMatch> found = glossary->find(text, QStringLiteral("de"));
    ASSERT_EQ(found.size(), 2u);
    // The span counts characters of the original text, accelerator included: "&Dateien" starts at
    // 4 and is 8 long. "Dateiname" at the end is a different word and gives no third match.
    EXPECT_EQ(text.mid(found[0].start, found[0].length), QStringLiteral("&Dateien"));
    EXPECT_EQ(found[0].entry, 0);
    EXPECT_EQ(text.mid(found[1].start, found[1].length), QStringLiteral("Druckers"));
    EXPECT_EQ(found[1].entry, 1);

    // The longer of two terms that start at one word wins.
    const Glossary nested({{"a", {{"en", "print"}}}, {"b", {{"en", "print preview"}}}});
    const QString english = QStringLiteral("Print previews, print");
    const std::vector<TermMatch> both = nested.find(english, QStringLiteral("en"));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(english.mid(both[0].start, both[0].length), QStringLiteral("Print previews"));
    EXPECT_EQ(both[0].entry, 1);
    EXPECT_EQ(both[1].entry, 0);
}

TEST(GlossaryMatch, LanguageOfTagsAndIdentifiers)
{
    // The region is dropped after "-" or "_", and the language comes back in lower case.
    EXPECT_EQ(PrimaryLanguageOf(u"de-DE"), QStringLiteral("de"));
    EXPECT_EQ(PrimaryLanguageOf(u"FR_ca"), QStringLiteral("fr"));
    EXPECT_EQ(PrimaryLanguageOf(u"en"), QStringLiteral("en"));
    EXPECT_EQ(PrimaryLanguageOfLangId(German), QStringLiteral("de"));
    // 2055 and 1031 differ only in the region part: the remainder after division by 1024 is 7 for
    // both, so both give "de".
    EXPECT_EQ(PrimaryLanguageOfLangId(2055), QStringLiteral("de")); // de-CH
    EXPECT_EQ(PrimaryLanguageOfLangId(Spanish), QStringLiteral("es"));
    // An unknown language gives an empty string instead of a guess.
    EXPECT_EQ(PrimaryLanguageOfLangId(0), QString());
}

} // namespace
