// Glossary files: TBX in both forms, the TBX 3 we write, CSV import and adding a term.
#include "core/glossary/glossarycsv.h"
#include "core/glossary/glossaryfile.h"
#include "core/glossary/tbx.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Both TBX samples must read to exactly these concepts. Terms form one flat list per concept in
// document order, so a language with two terms appears twice, as "en" does in c1.
const std::vector<GlossaryConcept> Expected = {
    {"c1", {{"de-DE", "Datei"}, {"en", "file"}, {"en", "document"}}},
    {"c2", {{"de-DE", "Drucker"}, {"fr", "imprimante"}}},
};

// The older form, with cases that must leave no trace in Expected: a DOCTYPE naming an external
// DTD, a definition, a term wrapped in spaces and a line break ("document"), an empty Spanish
// term, and an entry without any term. A term may sit in a tig or, one level deeper, in an ntig's
// termGrp.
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

// The same two concepts in the newer form, under a default namespace. The part of speech note
// hangs on the other English term here, which must make no difference to the result.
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
    // Each form is read, written and read again. The reader takes both forms, but the writer gives
    // only the newer one, so conceptEntry must appear even when termEntry came in.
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
    // One broken file with the line and the words its message must give. Lines count from 1.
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
        // A fault gives no glossary at all, not the concepts read before it.
        EXPECT_EQ(load.glossary, nullptr) << bad.xml;
        EXPECT_TRUE(load.error.contains(path)) << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QStringLiteral("line %1:").arg(bad.line)))
            << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QString::fromUtf8(bad.says), Qt::CaseInsensitive))
            << load.error.toStdString();
    }
    // A file that cannot be opened has no line to name, so only its path is asked for.
    const GlossaryLoad missing = LoadGlossaryFile(QStringLiteral("/nonexistent/glossary.tbx"));
    EXPECT_EQ(missing.glossary, nullptr);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("/nonexistent/glossary.tbx")));
}

TEST(GlossaryCsv, ReadsQuotedFieldsUnderTheHeadersLanguages)
{
    // The byte order mark stands in a literal of its own because a hex escape takes every hex
    // digit that follows: "\xBFde" would be read as one escape. The rows mix CR LF with LF, hold a
    // blank line, a separator, doubled quotes and a line break inside quotes, and the last one
    // lacks a line end.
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
    // A CSV row has no id, so the first field stays empty. An empty or absent cell gives no term:
    // ",only English" yields just the "en" term, and "Ende" just the "de" one. The line break
    // inside the quoted "Speichern\nunter" becomes a space.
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
        {"de,,en\nDatei\n", "line 1: column 2 of the first row names no language"},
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

TEST(GlossaryTbx, ADeepNestingIsRefusedWithFileAndLineAndNoCrash)
{
    // 100,000 levels once overflowed the stack; a few levels of inline markup still read.
    const auto nested = [](const QByteArray &in, const QByteArray &attribute, int levels) {
        return "<tbx><text><body><conceptEntry><langSec xml:lang=\"de\"><termSec>\n<" + in +
               attribute + ">" + QByteArray("<a>").repeated(levels) + "x" +
               QByteArray("</a>").repeated(levels) + "</" + in +
               "></termSec></langSec></conceptEntry></body></text></tbx>";
    };
    TestFolder folder;
    // Each of these elements holds text of its own, so the limit must hold in all three. The
    // termNote gets the type that carries a term's status, as in the next test.
    for (const char *in : {"term", "termNote", "descrip"}) {
        const QString path = folder.write(
            QStringLiteral("glossary.tbx"),
            nested(in, in == QByteArray("termNote") ? " type=\"administrativeStatus\"" : "",
                   100000));
        const GlossaryLoad load = LoadGlossaryFile(path);
        EXPECT_EQ(load.glossary, nullptr);
        EXPECT_TRUE(load.error.contains(path + QStringLiteral("\", line 2: elements nest more "
                                                              "than 100 deep")))
            << load.error.toStdString();
    }
    // Seven elements from tbx down to term and 20 inside it make 27 levels, well under 100. The
    // text inside the inline elements still counts as the term.
    const QByteArray shallow = nested("term", "", 20);
    const GlossaryRead read = ReadTbx(shallow, QStringLiteral("glossary.tbx"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(read.concepts, (std::vector<GlossaryConcept>{{"", {{"de", "x"}}}}));
}

TEST(GlossaryTbx, ATermMarkedDeprecatedIsReadAsSuch)
{
    // The status note may follow its term or come before it, so it can only be applied once the
    // whole term group is read. "supersededTerm" under normativeAuthorization marks a term too,
    // while a preferred term stays unmarked.
    const QByteArray tbx2 = R"(<martif><text><body><termEntry id="e">
<langSet xml:lang="de"><tig><term>Verzeichnis</term>
<termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote></tig>
<ntig><termGrp><term>Ordner</term><termNote type="administrativeStatus">preferredTerm-admn-sts</termNote></termGrp></ntig>
<ntig><termGrp><termNote type="normativeAuthorization">supersededTerm</termNote><term>Mappe</term></termGrp></ntig>
</langSet></termEntry></body></text></martif>)";
    // Here the status also comes in its short form, "deprecated", and with spaces around it. A
    // termNote of another type, such as partOfSpeech, marks nothing.
    const QByteArray tbx3 = R"(<tbx><text><body><conceptEntry id="e">
<langSec xml:lang="de"><termSec><term>Verzeichnis</term>
<termNote type="administrativeStatus">deprecated</termNote></termSec>
<termSec><term>Ordner</term><termNote type="partOfSpeech">noun</termNote></termSec>
<termSec><termNote type="administrativeStatus"> supersededTerm-admn-sts </termNote><term>Mappe</term></termSec>
</langSec></conceptEntry></body></text></tbx>)";
    // The third field is the deprecated mark. Both samples must give the same three terms in the
    // same order.
    const std::vector<GlossaryTerm> expected = {
        {"de", "Verzeichnis", true}, {"de", "Ordner", false}, {"de", "Mappe", true}};
    for (const QByteArray &data : {tbx2, tbx3}) {
        const GlossaryRead read = ReadTbx(data, QStringLiteral("glossary.tbx"));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        // Must stop the test when it fails, since the next check indexes the first concept.
        ASSERT_EQ(read.concepts.size(), 1u);
        EXPECT_EQ(read.concepts[0].terms, expected);
        // Written as TBX 3, the mark stays.
        EXPECT_EQ(ReadTbx(WriteTbx(read.concepts), QStringLiteral("w")).concepts, read.concepts);
    }
}

TEST(GlossaryCsv, TakesTheHeadersSeparatorOrTheOneGiven)
{
    // The terms hold a semicolon and a comma, so a reader that splits at the wrong one gets other
    // fields or an error.
    const std::vector<GlossaryConcept> expected = {
        {"", {{"de", "Datei"}, {"en", "file"}}},
        {"", {{"de", "Drucker; lokal"}, {"en", "local, printer"}}},
    };
    // A null QChar leaves the choice to the header row: comma, semicolon or tab, also when the
    // header's fields are quoted. Once chosen, the other separators are plain text, so "local,
    // printer" needs no quotes in a semicolon file. The last case names the separator itself.
    const std::vector<std::pair<QByteArray, QChar>> cases = {
        {"de,en\nDatei,file\n\"Drucker; lokal\",\"local, printer\"\n", {}},
        {"de;en\r\nDatei;file\r\n\"Drucker; lokal\";local, printer\r\n", {}},
        {"de\ten\nDatei\tfile\nDrucker; lokal\tlocal, printer\n", {}},
        {"\"de\";\"en\"\nDatei;file\n\"Drucker; lokal\";\"local, printer\"\n", {}},
        {"de;en\nDatei;file\n\"Drucker; lokal\";local, printer\n", u';'},
    };
    for (const auto &[csv, separator] : cases) {
        const GlossaryRead read = ReadGlossaryCsv(csv, QStringLiteral("terms.csv"), separator);
        ASSERT_TRUE(read.ok()) << csv.toStdString() << ": " << read.error.toStdString();
        EXPECT_EQ(read.concepts, expected) << csv.toStdString();
    }
    EXPECT_EQ(CsvSeparatorNamed(QStringLiteral("tab")), QChar(u'\t'));
    EXPECT_EQ(CsvSeparatorNamed(QStringLiteral("semicolon")), QChar(u';'));
    // An unknown name gives the null QChar, the same value that tells ReadGlossaryCsv to go by the
    // header. A caller has to check for it before passing it on, or the wrong name goes unnoticed.
    EXPECT_TRUE(CsvSeparatorNamed(QStringLiteral("|")).isNull());
}

TEST(GlossaryCsv, RefusesWhatIsNoLanguageTagNamingTheLine)
{
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"\n\n1031,1033\nDatei,file\n", "line 3: \"1031\" (column 1) is not a language tag"},
        {"de,xx-notalang\nDatei,file\n", "line 1: \"xx-notalang\" (column 2) is not a language"},
        {"de_DE,en\nDatei,file\n", "line 1: \"de_DE\" (column 1) is not a language tag; write "
                                   "it as \"de-DE\""},
        {"de-,en\nDatei,file\n", "\"de-\" (column 1) is not"},
        {"de;en\nDatei;file\n", "line 1: \"de;en\" (column 1) is not a language tag"}, // ","
        {"Deutsch,English\nDatei,file\n", "\"Deutsch\" (column 1)"},
    };
    for (const auto &[csv, says] : cases) {
        // Only this case forces the comma. Left to the header, the semicolon would be found and
        // the file would read without a fault; with the comma, "de;en" is one column and no
        // language tag.
        const QChar separator = csv.startsWith("de;en") ? QChar(u',') : QChar();
        const GlossaryRead read = ReadGlossaryCsv(csv, QStringLiteral("/x/terms.csv"), separator);
        EXPECT_TRUE(read.concepts.empty()) << csv.toStdString();
        EXPECT_TRUE(read.error.contains(QStringLiteral("\"/x/terms.csv\", ")))
            << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(says)) << read.error.toStdString();
    }
    // Tags as BCP 47 writes them, in any case.
    for (const char *tag : {"de", "DE", "fr-FR", "zh-Hant-TW", "gsw", "es-419", "sr-Latn"})
        EXPECT_TRUE(ReadGlossaryCsv(QByteArray(tag) + "\nx\n", QStringLiteral("t.csv")).ok())
            << tag;
}

TEST(GlossaryFile, WhatIsNoRegularFileIsNamedAndNeverBlocks)
{
    // Opening a FIFO to read waits until something opens it to write, and nothing here does. If
    // the loader opened the path before looking at its type, the test would hang instead of
    // failing.
    TestFolder folder;
    const QString fifo = folder.path(QStringLiteral("glossary.tbx"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dir = folder.path(QStringLiteral("terms.csv"));
    ASSERT_TRUE(QDir().mkdir(dir));
    const std::vector<std::pair<QString, QString>> cases = {
        {fifo, "It is not a regular file (it may be a pipe, a device or a socket)."},
        {dir, "It is a folder, not a file."},
        {folder.path(QStringLiteral("none.tbx")), "No such file."},
    };
    for (const auto &[path, says] : cases) {
        const GlossaryLoad load = LoadGlossaryFile(path);
        EXPECT_EQ(load.glossary, nullptr);
        // The whole message is compared, not a part of it. Giving arg both strings in one call
        // fills the two places at once, so a "%2" in the path would not be replaced.
        EXPECT_EQ(
            load.error.toStdString(),
            QStringLiteral("Cannot open the glossary \"%1\". %2").arg(path, says).toStdString());
        // The lower function refuses the same paths but puts the caller's word, here "file", into
        // the message. "Unknown error" is what a Qt file reports when no error was set, so it must
        // not stand in for the reason.
        QByteArray bytes;
        const QString error = ReadGlossaryInput(path, QStringLiteral("file"), bytes);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)));
        EXPECT_FALSE(error.contains(QStringLiteral("Unknown error")));
    }
    // The editor must refuse the pipe as well, with the same message as the loader.
    EXPECT_EQ(GlossaryEditor(fifo).error(), LoadGlossaryFile(fifo).error);
    // The project glossary is glossary.tbx in the language file's own folder. The path is worked
    // out from the name alone: German.lng does not exist here.
    EXPECT_EQ(ProjectGlossaryPath(folder.path(QStringLiteral("German.lng"))), fifo);
    EXPECT_EQ(LanguageTagOfLangId(1031), QStringLiteral("de-DE"));
}

} // namespace
