// Adding to a glossary file: new terms and concepts go into the file's own bytes, in its form
// and layout, and everything else it holds stays as written.
#include "core/glossary/glossaryfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Three layouts in one file: c1 is indented over several lines, c2 stands on one line, and c3 has
// a note but no term. The note after the English term in c1 shows whether a new term goes behind
// the last term or at the end of the langSet.
const QByteArray Pretty = R"(<?xml version="1.0" encoding="UTF-8"?>
<martif type="TBX" xml:lang="en">
  <martifHeader>
    <fileDesc><titleStmt><title>Our terms</title></titleStmt></fileDesc>
  </martifHeader>
  <text>
    <body>
      <termEntry id="c1">
        <descrip type="definition">A named set of data</descrip>
        <langSet xml:lang="de-DE">
          <tig><term>Datei</term></tig>
        </langSet>
        <langSet xml:lang="en">
          <tig><term>file</term><termNote type="partOfSpeech">noun</termNote></tig>
          <note>Not "document".</note>
        </langSet>
      </termEntry>
      <termEntry id="c2"><langSet xml:lang="de"><tig><term>Drucker</term></tig></langSet></termEntry>
      <termEntry id="c3"><note>No term yet</note></termEntry>
    </body>
  </text>
</martif>
)";

// What the four additions must leave, byte for byte. "document" goes to the end of its langSet,
// after the note; French gets a new langSet at the end of c1; c2 stays on one line and its new
// langSet gets no line break. The new entry takes the indentation of the entries around it, and
// its &, < and > are escaped.
const QByteArray PrettyAdded = R"(<?xml version="1.0" encoding="UTF-8"?>
<martif type="TBX" xml:lang="en">
  <martifHeader>
    <fileDesc><titleStmt><title>Our terms</title></titleStmt></fileDesc>
  </martifHeader>
  <text>
    <body>
      <termEntry id="c1">
        <descrip type="definition">A named set of data</descrip>
        <langSet xml:lang="de-DE">
          <tig><term>Datei</term></tig>
        </langSet>
        <langSet xml:lang="en">
          <tig><term>file</term><termNote type="partOfSpeech">noun</termNote></tig>
          <note>Not "document".</note>
          <tig><term>document</term></tig>
        </langSet>
        <langSet xml:lang="fr-FR">
          <tig><term>fichier</term></tig>
        </langSet>
      </termEntry>
      <termEntry id="c2"><langSet xml:lang="de"><tig><term>Drucker</term></tig></langSet><langSet xml:lang="en-US"><tig><term>printer</term></tig></langSet></termEntry>
      <termEntry id="c3"><note>No term yet</note></termEntry>
      <termEntry id="c4">
        <langSet xml:lang="de">
          <tig><term>Ansicht</term></tig>
        </langSet>
        <langSet xml:lang="en">
          <tig><term>view &amp; &lt;more&gt;</term></tig>
        </langSet>
      </termEntry>
    </body>
  </text>
</martif>
)";

TEST(GlossaryEditor, InsertsIntoTheFilesBytesInItsLayout)
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("glossary.tbx"), Pretty);
    GlossaryEditor glossary(path);
    ASSERT_EQ(glossary.error(), QString());
    using Added = GlossaryEditor::Added;
    // Concept c1 already has an "en" langSet, so the term joins it and no second one is made.
    EXPECT_EQ(glossary.addTerm({"de-DE", "Datei"}, {"en", "document"}), Added::ToConcept);
    // "de" finds the term under "de-DE", and "datei" finds "Datei": the lookup ignores the region
    // and the case. The new langSet still gets the tag as given, "fr-FR".
    EXPECT_EQ(glossary.addTerm({"de", "datei"}, {"fr-FR", "fichier"}), Added::ToConcept);
    // The same match the other way round: the file says "de" and the caller "de-DE".
    EXPECT_EQ(glossary.addTerm({"de-DE", "Drucker"}, {"en-US", "printer"}), Added::ToConcept);
    // "fichier" was added two calls before and is not saved yet, so the lookup must also see
    // additions still waiting.
    EXPECT_EQ(glossary.addTerm({"de", "DATEI"}, {"fr", "Fichier"}), Added::Nothing);
    // c3 has no term but its id is taken.
    EXPECT_EQ(glossary.addConcept({"", {{"de", "Ansicht"}, {"en", "view & <more>"}}}),
              Added::NewConcept);
    ASSERT_EQ(glossary.save(), QString());
    EXPECT_EQ(ReadFileBytes(path), PrettyAdded);
    // The concepts in memory must equal what a fresh read of the saved bytes gives, ids included.
    EXPECT_EQ(glossary.concepts(), ReadTbx(PrettyAdded, path).concepts);
    EXPECT_FALSE(glossary.changed());

    // The same with CR LF line ends and tabs.
    QByteArray crlf = Pretty;
    // Both replacements change the array in place. Each pair of spaces becomes one tab, so an
    // indent of eight spaces turns into four tabs; pairs occur only in the indentation, so the
    // text stays the same.
    crlf.replace("\n", "\r\n").replace("  ", "\t");
    folder.write(QStringLiteral("glossary.tbx"), crlf);
    // A new editor is needed, as the first one read the file before it was overwritten.
    GlossaryEditor again(path);
    again.addTerm({"de-DE", "Datei"}, {"en", "document"});
    again.addTerm({"de", "datei"}, {"fr-FR", "fichier"});
    again.addTerm({"de-DE", "Drucker"}, {"en-US", "printer"});
    again.addConcept({"", {{"de", "Ansicht"}, {"en", "view & <more>"}}});
    ASSERT_EQ(again.save(), QString());
    // The expected bytes go through the same two replacements, on a copy because replace changes
    // its object. One line end in plain LF among the added lines would fail here.
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray(PrettyAdded).replace("\n", "\r\n").replace("  ", "\t"));
}

TEST(GlossaryEditor, CompactAndEmptyBodiesTakeCompactElements)
{
    struct Case
    {
        QByteArray file;
        QByteArray written;
    };
    // With no line breaks to copy, the new elements follow on directly. In the second file the
    // empty body tag is opened into a start and an end tag, its inner space stays, and so do the
    // byte order mark and the last line break. New ids: beside the one entry "a" the new concept
    // is c2, and in the empty body the two are c1 and c2.
    const std::vector<Case> cases = {
        {"<tbx><text><body><conceptEntry id=\"a\"><langSec xml:lang=\"de\"><termSec><term>Datei"
         "</term></termSec></langSec></conceptEntry></body></text></tbx>",
         "<tbx><text><body><conceptEntry id=\"a\"><langSec xml:lang=\"de\"><termSec><term>Datei"
         "</term></termSec></langSec><langSec xml:lang=\"en\"><termSec><term>file</term>"
         "</termSec></langSec></conceptEntry><conceptEntry id=\"c2\"><langSec xml:lang=\"de\">"
         "<termSec><term>Ansicht</term></termSec></langSec></conceptEntry></body></text></tbx>"},
        {"\xEF\xBB\xBF<tbx><text><body /></text></tbx>\n",
         "\xEF\xBB\xBF<tbx><text><body ><conceptEntry id=\"c1\"><langSec xml:lang=\"de\">"
         "<termSec><term>Datei</term></termSec></langSec><langSec xml:lang=\"en\"><termSec>"
         "<term>file</term></termSec></langSec></conceptEntry><conceptEntry id=\"c2\">"
         "<langSec xml:lang=\"de\"><termSec><term>Ansicht</term></termSec></langSec>"
         "</conceptEntry></body></text></tbx>\n"},
    };
    for (const Case &c : cases) {
        TestFolder folder;
        const QString path = folder.write(QStringLiteral("glossary.tbx"), c.file);
        GlossaryEditor glossary(path);
        // In the first file "Datei" is there and its concept gains a language; in the second
        // nothing matches, so the pair becomes a concept of its own.
        glossary.addTerm({"de", "Datei"}, {"en", "file"});
        glossary.addConcept({"", {{"de", "Ansicht"}}});
        ASSERT_EQ(glossary.save(), QString());
        EXPECT_EQ(ReadFileBytes(path), c.written);
    }
}

TEST(GlossaryEditor, RefusesWhatCannotGoInAndLeavesTheFile)
{
    // The first file holds only ASCII bytes, yet its declared encoding is enough to refuse it. The
    // entity in the third could bring elements into the body that are not in the file's own bytes.
    // The last one is cut off, so the reader's message with the line must come through.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tbx><text><body></body></text></tbx>",
         "it is not UTF-8 (ISO-8859-1)"},
        {"<tbx><text/></tbx>", "it has no <body> element"},
        {"<!DOCTYPE tbx [<!ENTITY co \"<x/>\">]><tbx><text><body>&co;</body></text></tbx>",
         "it declares XML entities"},
        {"<tbx><text><body>\n<conceptEntry>", "line 2"},
    };
    for (const auto &[file, says] : cases) {
        TestFolder folder;
        const QString path = folder.write(QStringLiteral("glossary.tbx"), file);
        GlossaryEditor glossary(path);
        // The result is not looked at: whatever stopped the addition must still be reported by
        // save.
        glossary.addConcept({"", {{"de", "Ansicht"}}});
        const QString error = glossary.save();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(says)) << error.toStdString();
        // A refused save must leave the old bytes, neither an emptied nor a half-written file.
        EXPECT_EQ(ReadFileBytes(path), file);
    }
}

TEST(GlossaryEditor, AConceptAlreadyThereIsSkippedOrJoinsItsConcept)
{
    TestFolder folder;
    // Only a path, no file yet. The editor takes a missing file as an empty glossary and the first
    // save creates it, whereas LoadGlossaryFile reports a missing file as an error.
    const QString path = folder.path(QStringLiteral("glossary.tbx"));
    using Added = GlossaryEditor::Added;
    const GlossaryConcept file{"", {{"de", "Datei"}, {"en", "file"}}};
    // Run 0 creates the concept; runs 1 and 2 read it back from disk and must add nothing, so
    // repeating an import does not pile up copies.
    for (int run = 0; run < 3; ++run) {
        GlossaryEditor glossary(path);
        EXPECT_EQ(glossary.addConcept(file), run == 0 ? Added::NewConcept : Added::Nothing);
        // A concept whose terms are all in an existing one adds nothing, even with fewer terms,
        // another region and other case.
        EXPECT_EQ(glossary.addConcept({"", {{"de-DE", "DATEI"}}}), Added::Nothing);
        ASSERT_EQ(glossary.save(), QString());
        EXPECT_EQ(glossary.concepts().size(), 1u);
    }
    GlossaryEditor glossary(path);
    // All of a concept's terms and more: the others join it.
    EXPECT_EQ(glossary.addConcept({"", {{"en", "File"}, {"fr", "fichier"}, {"de", "Datei"}}}),
              Added::ToConcept);
    // Another translation of the same word may name another concept: a new one.
    EXPECT_EQ(glossary.addConcept({"", {{"de", "Datei"}, {"en", "rasp"}}}), Added::NewConcept);
    ASSERT_EQ(glossary.save(), QString());
    const GlossaryLoad load = LoadGlossaryFile(path);
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    // Terms already there keep their spelling and order, and only "fr" is appended, although the
    // caller gave "en" first and wrote "File". The concept with "rasp" stands apart as c2,
    // although it shares "Datei".
    EXPECT_EQ(
        load.glossary->concepts(),
        (std::vector<GlossaryConcept>{{"c1", {{"de", "Datei"}, {"en", "file"}, {"fr", "fichier"}}},
                                      {"c2", {{"de", "Datei"}, {"en", "rasp"}}}}));
}

} // namespace
