// Concordance: whole words and phrases in the memory's sources and targets, and in reference
// languages.
#include "core/langfiles/phrasetable.h"
#include "core/memory/concordance.h"
#include "core/memory/referencetable.h"
#include "core/memory/translationmemory.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Concordance, HoldsPhraseAsWholeWords)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *phrase;
        bool holds;
    };
    // The words of a phrase must stand side by side, with any run of white space or line breaks
    // between them counting as one gap; letter case is ignored. A phrase of blanks alone is found
    // nowhere.
    const Case cases[] = {
        {u"Open the file", u"file", true},
        {u"Open the FILE.", u"File", true},
        {u"Open the files", u"file", false},          // part of a word
        {u"Profile", u"file", false},                 // part of a word
        {u"Save the\r\nfile now", u"the file", true}, // a line break between the words
        {u"the  file", u"the file", true},
        {u"the other file", u"the file", false},
        {u"50 %s left", u"%s", true}, // a phrase of signs needs no word edges
        {u"anything", u"  ", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HoldsPhrase(QString::fromUtf16(c.text), QString::fromUtf16(c.phrase)), c.holds)
            << QString::fromUtf16(c.text).toStdString() << " / "
            << QString::fromUtf16(c.phrase).toStdString();
    }
}

// What a search found: "source | target | language | origin", in order.
QStringList Lines(const std::vector<ConcordanceHit> &hits)
{
    // `language` and `origin` depend on where the hit comes from. The memory gives the language
    // number and "file:key", as in "1033" and "/lng/English.lng:Menu:Open"; a reference language
    // gives its name and the key alone, as in "Français" and "Menu:Open".
    QStringList lines;
    for (const ConcordanceHit &hit : hits)
        lines << QStringList{hit.source, hit.target, hit.language, hit.origin}.join(" | ");
    return lines;
}

TEST(Concordance, FindsWordsInSourcesThroughTheIndexAndInTargets)
{
    TestFolder dir;
    const QString path = dir.path("memory.sqlite");
    {
        // The writing memory lives in a scope of its own, so it is closed before the file is
        // opened again read-only.
        TranslationMemory memory(path);
        // The third pair is stored in escaped form: backslash and n for a line break, backslash
        // and tilde for "=". The hits below show it decoded, with "\r\n" and "=".
        memory.import({1031,
                       1033,
                       "/lng/English.lng",
                       {{"Datei öffnen", "Open file", "Menu:Open"},
                        {"Dateien zählen", "Count files", "Menu:Count"},
                        {"Zeile\\neins \\~ Datei", "Line\\none = file", "Msg:Line"},
                        {"Profil", "Profile", "Menu:Profile"}}});
        memory.import(
            {1031, 1036, "/lng/French.lng", {{"Datei öffnen", "Ouvrir le fichier", "Menu:Open"}}});
    }
    TranslationMemory memory(path, TranslationMemory::Access::ReadOnly);
    // In sources: whole words only ("Dateien" is not "Datei"), every target language.
    QStringList found = Lines(memory.concordance("datei"));
    // Sorted because the order of the hits is not part of what is tested. "Datei öffnen" comes
    // twice, once for each target language that has it.
    found.sort();
    EXPECT_EQ(found,
              (QStringList{"Datei öffnen | Open file | 1033 | /lng/English.lng:Menu:Open",
                           "Datei öffnen | Ouvrir le fichier | 1036 | /lng/French.lng:Menu:Open",
                           "Zeile\r\neins = Datei | Line\r\none = file | 1033 | "
                           "/lng/English.lng:Msg:Line"}));
    // In targets, which have no index; stored escapes are decoded before matching.
    EXPECT_EQ(Lines(memory.concordance("one = file")),
              QStringList{"Zeile\r\neins = Datei | Line\r\none = file | 1033 | "
                          "/lng/English.lng:Msg:Line"});
    // Letter case does not matter, but the plural does: "Open file" and "Line\none = file" hold
    // only "file", so "Count files" is the single hit.
    const auto targetHit = memory.concordance("FILES");
    ASSERT_EQ(targetHit.size(), 1u);
    EXPECT_FALSE(targetHit[0].inSource);
    EXPECT_EQ(targetHit[0].target, QStringLiteral("Count files"));
    // Too short for a trigram: every source is read instead.
    EXPECT_EQ(memory.concordance("le").size(), 1u); // "Ouvrir le fichier"
    // The second argument caps the number of hits: without it the same word gave three.
    EXPECT_EQ(memory.concordance("datei", 1).size(), 1u);
    EXPECT_TRUE(memory.concordance("Drucken").empty());
}

TEST(Concordance, SearchesTheReferenceLanguagesOfThePair)
{
    TestFolder dir;
    const QString french = dir.write(
        "French.lng", CrLfLines({"[General]", "LangName=Français", "[Menu]",
                                 "Open=Ouvrir le fichier", "Save=Enregistrer le fichier"}));
    PhraseTable table;
    table.setHeader("Deutsch", "English");
    table.appendPhrase("Datei öffnen", "Open file");
    table.appendPhrase("Speichern", "Save");
    // The number is the phrase's place in the table, counted from 0 in the order of appending, so
    // Menu:Save belongs to "Speichern".
    const PhraseKeyIndex keys = {{"Menu", "Open", 0}, {"Menu", "Save", 1}};
    // Stays false, so the read below is not cut short.
    const std::atomic<bool> cancel{false};
    const auto references = ReferenceTable::Read(std::make_shared<const PhraseKeyIndex>(keys), 2,
                                                 {french}, nullptr, cancel);
    // The word occurs only in the French texts. The reference table supplies the target, language
    // and key of a hit, the phrase table its source; the English translations do not appear.
    EXPECT_EQ(Lines(SearchReferences(*references, table, "fichier", 10)),
              (QStringList{"Datei öffnen | Ouvrir le fichier | Français | Menu:Open",
                           "Speichern | Enregistrer le fichier | Français | Menu:Save"}));
    // This time the word is in the phrase table's own source, which marks the hit as `inSource`.
    // "Speichern" does not hold it, so one hit remains.
    const auto bySource = SearchReferences(*references, table, "datei", 10);
    ASSERT_EQ(bySource.size(), 1u);
    EXPECT_TRUE(bySource[0].inSource);
    // The same search gave two hits with a limit of 10.
    EXPECT_EQ(SearchReferences(*references, table, "fichier", 1).size(), 1u);
}

} // namespace
