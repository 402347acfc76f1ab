// Glossary files: TBX in both forms, the TBX 3 we write, CSV import and adding a term.
#include "core/glossary/glossarycsv.h"
#include "core/glossary/glossaryfile.h"
#include "core/glossary/tbx.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

const std::vector<GlossaryConcept> Expected = {
    {"c1", {{"de-DE", "Datei"}, {"en", "file"}, {"en", "document"}}},
    {"c2", {{"de-DE", "Drucker"}, {"fr", "imprimante"}}},
};

const QByteArray Tbx2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE martif SYSTEM "TBXcoreStructV02.dtd">
<martif type="TBX" xml:lang="en">
 <martifHeader><fileDesc><sourceDesc><p>test</p></sourceDesc></fileDesc></martifHeader>
 <text><body>
  <termEntry id="c1">
   <descrip type="definition">A named set of data</descrip>
   <langSet xml:lang="de-DE"><tig><term>Datei</term></tig></langSet>
   <langSet xml:lang="en">
    <tig><term>file</term><termNote type="partOfSpeech">noun</termNote></tig>
    <ntig><termGrp><term>  document
    </term></termGrp></ntig>
   </langSet>
  </termEntry>
  <termEntry id="c2">
   <langSet xml:lang="de-DE"><tig><term>Drucker</term></tig></langSet>
   <langSet xml:lang="fr"><tig><term>imprimante</term></tig></langSet>
   <langSet xml:lang="es"><tig><term></term></tig></langSet>
  </termEntry>
  <termEntry id="empty"><langSet xml:lang="en"/></termEntry>
 </body></text>
</martif>
)";

const QByteArray Tbx3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<tbx type="TBX-Basic" style="dca" xml:lang="en" xmlns="urn:iso:std:iso:30042:ed-2">
 <tbxHeader><fileDesc><sourceDesc><p>test</p></sourceDesc></fileDesc></tbxHeader>
 <text><body>
  <conceptEntry id="c1">
   <langSec xml:lang="de-DE"><termSec><term>Datei</term></termSec></langSec>
   <langSec xml:lang="en">
    <termSec><term>file</term></termSec>
    <termSec><term>document</term><termNote type="partOfSpeech">noun</termNote></termSec>
   </langSec>
  </conceptEntry>
  <conceptEntry id="c2">
   <langSec xml:lang="de-DE"><termSec><term>Drucker</term></termSec></langSec>
   <langSec xml:lang="fr"><termSec><term>imprimante</term></termSec></langSec>
  </conceptEntry>
 </body></text>
</tbx>
)";

TEST(GlossaryTbx, ReadsBothFormsAndWritesTbx3ThatReadsBack)
{
    for (const QByteArray &data : {Tbx2, Tbx3}) {
        const GlossaryRead read = ReadTbx(data, QStringLiteral("glossary.tbx"));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.concepts, Expected);
        const QByteArray written = WriteTbx(read.concepts);
        EXPECT_TRUE(written.contains("<conceptEntry id=\"c1\">")) << written.toStdString();
        const GlossaryRead again = ReadTbx(written, QStringLiteral("written.tbx"));
        ASSERT_TRUE(again.ok()) << again.error.toStdString();
        EXPECT_EQ(again.concepts, Expected);
    }
}

TEST(GlossaryTbx, AMalformedFileNamesFileAndLineAndGivesNothing)
{
    struct Bad
    {
        const char *xml;
        int line;
        const char *says;
    };
    const std::vector<Bad> cases = {
        {"<martif><text><body>\n<termEntry>\n<langSet xml:lang=\"de\"><tig><term>Datei</tig>"
         "</langSet></termEntry></body></text></martif>",
         3, "tag mismatch"},
        {"<tbx><text><body>\n<conceptEntry>\n<langSec xml:lang=\"de\"><termSec><term>Datei"
         "</term></termSec></langSec></conceptEntry>\n</body></text>",
         4, "Premature end of document"},
        {"<tbx><text><body><conceptEntry>\n\n<langSec><termSec><term>Datei</term></termSec>"
         "</langSec></conceptEntry></body></text></tbx>",
         3, "xml:lang"},
        {"<tbx><text><body><conceptEntry><langSec xml:lang=\"de\">\n<term>A &unknown; B</term>"
         "</langSec></conceptEntry></body></text></tbx>",
         2, "unknown"},
        {"<?xml version=\"1.0\"?>\n<html><body/></html>", 2, "no TBX file"},
        {"", 1, "Premature end of document"},
        {"<tbx><text><body>\n<term>loose</term></body></text></tbx>", 2, "outside"},
    };
    for (const Bad &bad : cases) {
        TestFolder folder;
        const QString path = folder.write(QStringLiteral("glossary.tbx"), bad.xml);
        const GlossaryLoad load = LoadGlossaryFile(path);
        EXPECT_EQ(load.glossary, nullptr) << bad.xml;
        EXPECT_TRUE(load.error.contains(path)) << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QStringLiteral("line %1:").arg(bad.line)))
            << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QString::fromUtf8(bad.says), Qt::CaseInsensitive))
            << load.error.toStdString();
    }
    const GlossaryLoad missing = LoadGlossaryFile(QStringLiteral("/nonexistent/glossary.tbx"));
    EXPECT_EQ(missing.glossary, nullptr);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("/nonexistent/glossary.tbx")));
}

TEST(GlossaryCsv, ReadsQuotedFieldsUnderTheHeadersLanguages)
{
    const QByteArray csv = "\xEF\xBB\xBF"
                           "de,en,fr-FR\r\n"
                           "Datei,file,fichier\r\n"
                           "\r\n"
                           "\"Drucker, lokal\",\"local \"\"printer\"\"\",\r\n"
                           "\"Speichern\nunter\",Save As,\"Enregistrer sous\"\n"
                           ",only English\n"
                           "Ende";
    const GlossaryRead read = ReadGlossaryCsv(csv, QStringLiteral("terms.csv"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const std::vector<GlossaryConcept> expected = {
        {"", {{"de", "Datei"}, {"en", "file"}, {"fr-FR", "fichier"}}},
        {"", {{"de", "Drucker, lokal"}, {"en", "local \"printer\""}}},
        {"", {{"de", "Speichern unter"}, {"en", "Save As"}, {"fr-FR", "Enregistrer sous"}}},
        {"", {{"en", "only English"}}},
        {"", {{"de", "Ende"}}},
    };
    EXPECT_EQ(read.concepts, expected);
}

TEST(GlossaryCsv, AFaultNamesFileAndLineAndGivesNothing)
{
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"de,en\nDatei,file\n\"Drucker,printer\n", "line 3: a quoted field is never closed"},
        {"de,en\nDatei,\"file\"s\n", "line 2: text after the closing quote"},
        {"de,en\nDatei,file,fichier\n", "line 2: 3 fields, but the first row names 2"},
        {"de,,en\nDatei\n", "line 1: every column of the first row"},
        {"de,en\n\"a\nb\",c\nDatei,file,x\n", "line 4: 3 fields"},
        {"", "line 1: no header row"},
        {"de\n\xC3\x28\n", "not UTF-8"},
    };
    for (const auto &[csv, says] : cases) {
        const GlossaryRead read = ReadGlossaryCsv(csv, QStringLiteral("/x/terms.csv"));
        EXPECT_TRUE(read.concepts.empty()) << csv.toStdString();
        EXPECT_TRUE(read.error.contains(QStringLiteral("\"/x/terms.csv\"")))
            << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(says)) << read.error.toStdString();
    }
}

TEST(GlossaryFile, AddingATermJoinsItsConceptOrStartsOneAndIsSaved)
{
    std::vector<GlossaryConcept> concepts = Expected;
    concepts.push_back({"c3", {{"de", "Ansicht"}}});
    // Known source term (in any case): the translation joins that concept, once.
    concepts = WithTerm(concepts, {"de-DE", "datei"}, {"fr-FR", "fichier"});
    concepts = WithTerm(concepts, {"de", "Datei"}, {"fr", "Fichier"});
    ASSERT_EQ(concepts.size(), 3u);
    EXPECT_EQ(concepts[0].terms.back(), (GlossaryTerm{"fr-FR", "fichier"}));
    EXPECT_EQ(concepts[0].terms.size(), 4u);
    // A new term: a new concept with an id no other has.
    concepts = WithTerm(concepts, {"de-DE", "Fenster"}, {"fr-FR", "fenêtre"});
    ASSERT_EQ(concepts.size(), 4u);
    EXPECT_EQ(concepts[3].id, QStringLiteral("c4"));
    concepts = WithTerm(concepts, {"de-DE", "Menü"}, {"fr-FR", "menu"});
    EXPECT_EQ(concepts[4].id, QStringLiteral("c5"));

    TestFolder folder;
    const QString path = ProjectGlossaryPath(folder.path(QStringLiteral("German.lng")));
    EXPECT_EQ(path, folder.path(QStringLiteral("glossary.tbx")));
    ASSERT_EQ(SaveGlossaryFile(path, concepts), QString());
    const GlossaryLoad load = LoadGlossaryFile(path);
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    EXPECT_EQ(load.glossary->concepts(), concepts);
    EXPECT_EQ(LanguageTagOfLangId(1031), QStringLiteral("de-DE"));
}

} // namespace
