// One table per check: translations that must be flagged, and look-alikes that must not.
#include "core/checks/checkengine.h"

#include <gtest/gtest.h>

namespace {

// Windows language ids in decimal. The low ten bits hold the language and the bits above them the
// region: 1033 is 0x0409 and 2057 is 0x0809, so both have language 9 and differ only in region.
// The table for "unchanged" relies on that.
constexpr int English = 1033;
constexpr int German = 1031;
constexpr int French = 1036;
constexpr int Japanese = 1041;
constexpr int Greek = 1032;
constexpr int BritishEnglish = 2057;

// One row of a table. The members with defaults come last, so most cases need only the two texts
// and the verdict; to set the ratio, a case must also spell out the language and the key before
// it.
struct Case
{
    const char16_t *source;
    const char16_t *target;
    // Says only whether there is at least one finding. A case does not fix how many there are or
    // what they say.
    bool flagged;
    int targetLang = German;
    const char *key = nullptr; // a key the row is written under
    double lengthRatio = 0;    // 0: the default
};

// The check is named by its id, and all cases of a table run against that one check with the same
// engine.
struct Table
{
    const char *check;
    std::vector<Case> cases;
};

// Runs each case twice, once on the check directly and once through the engine, and wants equal
// findings before it compares them with the verdict. Both ways name the check explicitly, so its
// on or off default plays no part and checks that start switched off are tested too.
void RunTable(const Table &table)
{
    CheckEngine engine;
    const Check *check = engine.check(QString::fromLatin1(table.check));
    // A mistyped id ends the table here instead of crashing on the null pointer below.
    ASSERT_NE(check, nullptr) << table.check;
    EXPECT_FALSE(check->explanation().isEmpty());
    for (const Case &c : table.cases) {
        CheckInput input;
        input.source = QString::fromUtf16(c.source);
        input.target = QString::fromUtf16(c.target);
        // The source language is English for every case, even where the source text is German; a
        // case can choose only the target language.
        input.sourceLangId = English;
        input.targetLangId = c.targetLang;
        // Without a key the list stays empty, which is a case of its own for a check that looks at
        // the written line.
        if (c.key)
            input.keys << QByteArray(c.key);
        CheckOptions options;
        // Built anew for each case, so a ratio set by one case does not carry over to the next.
        if (c.lengthRatio > 0)
            options.lengthRatio = c.lengthRatio;
        std::vector<Finding> findings;
        check->run(input, options, findings);
        // Through the engine the check also gets the texts' facts and may pass over texts
        // that cannot hold what it looks for: the findings must be the same.
        const std::vector<Finding> viaEngine = CheckEngine::Run({check}, options, input);
        // The sizes must agree before the loop below may use one index for both lists, hence the
        // assertion that stops here.
        ASSERT_EQ(viaEngine.size(), findings.size())
            << table.check << ": " << input.target.toStdString();
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(viaEngine[i].message, findings[i].message);
            EXPECT_EQ(viaEngine[i].start, findings[i].start);
            EXPECT_EQ(viaEngine[i].length, findings[i].length);
        }
        // The message prints both texts and the first finding, because a failure in a table would
        // otherwise not show which case it was.
        EXPECT_EQ(!findings.empty(), c.flagged)
            << table.check << ": \"" << input.source.toStdString() << "\" -> \""
            << input.target.toStdString() << "\""
            << (findings.empty() ? "" : " says: " + findings[0].message.toStdString());
        for (const Finding &f : findings) {
            EXPECT_EQ(f.check, QString::fromLatin1(table.check));
            EXPECT_FALSE(f.message.isEmpty());
            EXPECT_GE(f.start, 0);
            // A range may end exactly at the end of the target but not beyond it, and a length of
            // zero is allowed, so a finding about something missing still has a valid place.
            EXPECT_LE(f.start + f.length, input.target.size());
        }
    }
}

// Directives are compared by the argument they take, not by their place in the text. With source
// "%1$s of %2$d", the target "%d von %s" makes argument 1 a number and argument 2 a string, so it
// is flagged. For "%s of %d", the target "%2$d von %1$s" gives each argument its old type and
// passes. Width and precision may change, but "%*d" may not become "%d", since the star takes an
// argument of its own.
TEST(CheckTable, Printf)
{
    // The singular cases turn on argument positions. For "eine Datei in %s" the target "%d fichier
    // dans %s" moves the string from argument 1 to argument 2, so it is flagged. With "%2$s" in
    // the source the string already is argument 2, and the added count takes the unused first
    // place. Only a number may be added that way: "%s fichier" is flagged.
    RunTable({"printf",
              {
                  {u"Open %s", u"Öffnen", true},
                  {u"%s", u"%s %s", true},
                  // Plain directives count 1, 2, 3: the same list as the numbered source.
                  {u"%1$s of %2$s", u"%s von %s", false},
                  {u"%1$s", u"%s", false},
                  {u"%1$s of %2$d", u"%d von %s", true},
                  {u"%2$s: %1$d", u"%s: %d", true},
                  {u"%1$s and %3$s", u"%s und %s", true},
                  {u"%1$s of %2$s", u"%s von %2$s", true},
                  {u"%s", u"%s%n", true},
                  {u"%d%n", u"%d%n", false}, // the program's own, as glibc's assertion has
                  {u"%s", u"%1$s", false},
                  {u"%s of %d", u"%2$d von %1$s", false},
                  {u"%s of %d", u"%d von %s", true},
                  {u"%-10lu items", u"%-5lu Elemente", false},
                  {u"%-10lu items", u"%-10u Elemente", true},
                  {u"Value % d", u"Wert % d", false},
                  {u"Value % d", u"Wert", true},
                  {u"%d%% done", u"%d %% fertig", false},
                  {u"%d%% done", u"%d fertig", false},
                  {u"Done 100%", u"Fertig: 100 %", false},
                  {u"50% off", u"50 % Rabatt", false},
                  {u"100% sure", u"Zu 100 % sicher", false},
                  {u"%i files", u"%d Dateien", false},
                  {u"%.2f MB", u"%.1f MB", false},
                  {u"%*d", u"%d", true},
                  // Shipped catalogues: date formats follow the language; "%-e" and
                  // "%-encoding" are words; the program's own %n stays; real slips are found.
                  {u"%a %e. %b %Y %T %Z", u"%a %d %b %Y %T %Z", false},
                  {u"%I:%M:%S", u"%I:%M:%S %p", false},
                  {u"Invalid %-encoding", u"%-encoding non valide", false},
                  {u"Unzulässige %-Kodierung", u"codificación %-e no válida", false},
                  {u"%.1fKB free", u"%.1fKB frei", false},
                  {u"%.1fKB free", u"KB frei", true},
                  {u"%d%n", u"%n%d", true},
                  {u"Anforderung nicht bearbeitet", u"la requête de %ld", true},
                  {u"Abschnittsname »%.*s«", u"nom de section `% *s'", true},
                  {u"ein Argument -- »%s«", u"un argumento -- '%c'", true},
                  {u"Zeile %d: Maximal %d", u"línea %d: más de % dominios", true},
                  // A singular form may leave the count out; the program passes it anyway.
                  {u"ein Byte", u"%'d octet", false, French},
                  {u"one file", u"%lu fichier", false, French},
                  {u"eine Datei", u"%s fichier", true, French},
                  {u"%s: ein Byte", u"%s : %d octet", false, French},
                  {u"eine Datei in %2$s", u"%1$d fichier dans %2$s", false, French},
                  {u"Seite %d von einem", u"page %d sur %d", false, French},
                  {u"eine Datei in %s", u"%d fichier dans %s", true, French},
              }});
}

// Place markers may change order but not number. "%10" has to be read as ten: taken as "%1"
// followed by a zero, it would match "%1 Elemente" and the slip would go unnoticed.
TEST(CheckTable, QtArgs)
{
    RunTable({"qt-args",
              {
                  {u"Copy %1 to %2", u"Kopiere %1", true},
                  {u"Copy %1 to %2", u"%2 nach %1 kopieren", false},
                  {u"%1 files", u"%2 Dateien", true},
                  {u"%10 items", u"%1 Elemente", true},
                  {u"Saved to %1.", u"Gespeichert in %1.", false},
                  {u"%L1 bytes", u"%L1 Byte", false},
                  {u"%1$s of %2$s", u"%2$s von %1$s", false},
                  {u"%1d", u"%1d Tage", false},
              }});
}

// Names are compared with their case, so {Name} does not stand in for {name}, while the order is
// free. Doubled braces are literal text and braces with blanks inside are no placeholder, which is
// why their contents may be translated.
TEST(CheckTable, Braces)
{
    RunTable({"braces",
              {
                  {u"Hello {name}", u"Hallo {Name}", true},
                  {u"{0} files", u"Dateien", true},
                  {u"{0} of {1}", u"{1} von {0}", false},
                  {u"Use {{braces}}", u"Verwende {{Klammern}}", false},
                  {u"{0:N2} MB", u"{0:N2} MB", false},
                  {u"{ empty }", u"{ leer }", false},
              }});
}

// "\n" and "\r\n" count as the same break, so a file's line ending style raises nothing. The
// number of breaks matters as well as their presence: two at the end against one is flagged.
TEST(CheckTable, Newlines)
{
    RunTable({"newlines",
              {
                  {u"Line\r\n", u"Zeile", true},
                  {u"\r\nText", u"Text", true},
                  {u"A\r\nB", u"A B", true},
                  {u"A\r\nB", u"A\r\nB", false},
                  {u"A\nB", u"A\r\nB", false},
                  {u"Question?\r\n\r\nMore", u"Frage?\r\n\r\nMehr", false},
                  {u"End\r\n\r\n", u"Ende\r\n", true},
              }});
}

// The backslashes here are doubled for C++, so the check sees a backslash and a letter, not a
// control character. An escape is flagged when the source has no counterpart, and the real bell
// character counts as the counterpart of "\\a". A backslash that is merely quoted or stands alone
// is no escape, whatever quote mark follows it.
TEST(CheckTable, Escapes)
{
    RunTable({"escapes",
              {
                  {u"Line", u"Zeile\\n", true},
                  {u"Say hi", u"Sag \\\"hi\\\"", true},
                  {u"Column\\tValue", u"Spalte\\tWert", false},
                  {u"C:\\temp", u"C:\\temp", false},
                  {u"5 \\ unit", u"5 \\ Einheit", false},
                  {u"Backslash (»\\«)", u"barra invertida `\\'", false},
                  {u"after a \"\\\" character", u"después de '\\'.", false},
                  // The master holds the character itself, the target its escape.
                  {u"Klingel\u0007", u"Sonnerie\\a", false, French},
                  {u"Klingel", u"Sonnerie\\a", true, French},
              }});
}

// Both directions are flagged, a lost tab and an added one. In a menu text the tab sets off the
// shortcut, so the words around it may change but the tab has to stay.
TEST(CheckTable, Tabs)
{
    RunTable({"tabs",
              {
                  {u"Open\tCtrl+O", u"Öffnen Strg+O", true},
                  {u"Open", u"Öffnen\t", true},
                  {u"Open\tCtrl+O", u"Öffnen\tStrg+O", false},
              }});
}

// Works both ways: blanks lost from the start and blanks added there are flagged. A line break at
// the start passes when both texts have it.
TEST(CheckTable, WhitespaceStart)
{
    RunTable({"whitespace-start",
              {
                  {u" indented", u"eingerückt", true},
                  {u"Name", u" Name", true},
                  {u"  x", u"  y", false},
                  {u"\r\nText", u"\r\nText", false},
              }});
}

TEST(CheckTable, WhitespaceEnd)
{
    RunTable({"whitespace-end",
              {
                  {u"every ", u"alle", true},
                  {u"Name", u"Name ", true},
                  {u"every ", u"alle ", false},
                  {u"every ", u"毎", false, Japanese},
                  {u"Name:", u"Nom\u00A0:", false, French},
              }});
}

// Two blanks between words are flagged, but gaps with a purpose pass: after a full stop, in a run
// of three that sets a column, at the start of a line, or where the source has the same gap. Each
// gap is judged by itself: in "Fehler.  Bitte  prüfen" the first one may stay, and the second
// makes the finding.
TEST(CheckTable, DoubleSpace)
{
    RunTable({"double-space",
              {
                  {u"Save file", u"Datei  speichern", true},
                  {u"Schema has path. Paths", u"Schema hat den Pfad.  Pfade", false},
                  {u"KEY The key", u"SCHLÜSSEL   Der Schlüssel", false},
                  {u"Failed. Check it", u"Fehler.  Bitte  prüfen", true},
                  {u"is not supported", u"no  está soportada", true, French},
                  {u"-O   --output=DATEI     schreiben", u"-O,  --output=FICHIER   écrire", false,
                   French},
                  {u"Usage:\r\nhelp", u"Aufruf:\r\n  help", false},
                  {u"Name:  value", u"Name:  Wert", false},
                  {u"Save ", u"Speichern  ", false},
                  {u"Total :", u"Total\u00A0 :", false, French},
                  // A date format lines its fields up in a column.
                  {u"%d. %b %H:%M", u"%b %e  %H:%M", false, English},
                  {u"%e. %b %Y", u"%e %b  %Y", false, French},
              }});
}

// The full-width brackets of Japanese text match the plain ones. A pair dropped as a whole is
// flagged too, as with <Enter>, unlike quotation marks, which may be dropped in pairs.
TEST(CheckTable, Brackets)
{
    RunTable({"brackets",
              {
                  {u"Size (MB)", u"Größe (MB", true},
                  {u"<Enter>", u"Eingabe", true},
                  {u"Size (MB)", u"サイズ（MB）", false, Japanese},
                  {u"[x] Done", u"[x] Fertig", false},
              }});
}

// A quotation has to be whole, but it need not use the source's marks. Counting is not enough:
// "«%s«" has two marks, yet in French both of them open, so it is flagged. A lone mark that the
// source has as well, as in 5\" for inches, passes, and so does the apostrophe in "l’enregistrer".
TEST(CheckTable, Quotes)
{
    RunTable({"quotes",
              {
                  {u"Delete \"%s\"?", u"\"%s löschen?", true},
                  {u"Open \"x\"", u"x öffnen", false}, // dropping the quotes is wording
                  {u"Ende durch »END %1$s«", u"par «END %1$s", true, French},
                  {u"Element »%s«", u"El elemento <%s»", true},
                  {u"(»l«) oder (»B«)", u"(«l») o («B»)»", true},
                  {u"5\" disk", u"5\" Diskette", false},
                  {u"Delete \"%s\"?", u"„%s“ löschen?", false},
                  {u"Delete \"%s\"?", u"Supprimer «\u00A0%s\u00A0» ?", false, French},
                  {u"Save the file", u"Datei „sichern“", false},
                  {u"Don't save", u"Ne pas l’enregistrer", false, French},
                  // Each language quotes with its own marks: a quotation opened as the
                  // master's and closed as French does is whole.
                  {u"Das Zeichen L'\\u%0*x' in »%s«", u"Le caractère L'\\u%0*x» de « %s »", false,
                   French},
                  {u"Option `%s' unbekannt", u"option « %s » inconnue", false, French},
                  {u"Dateien „der Benutzer“", u"\"users' files\"", false, English},
                  {u"„%s“ fehlt", u"„%s\" fehlt", false},
                  {u"»%s« löschen", u"Supprimer «%s«", true, French},
                  {u"»Drucken«-Dialog aller Anwendungen", u"all applications’ “Print” dialogues",
                   false, English},
                  {u"falls »wide-separators« WAHR ist", u"si «wide-separators« es TRUE", true},
              }});
}

// Tags are matched by name: attributes may be added or their values translated, and <br> equals
// <br/>. Angle brackets around other words, such as <Enter> or <new host name>, are text for the
// translator and may change.
TEST(CheckTable, Tags)
{
    RunTable(
        {"tags",
         {
             {u"<b>Bold</b>", u"<b>Fett<b>", true},
             {u"<i>x</i>", u"<b>x</b>", true},
             {u"<a href=\"x\">link</a>", u"Verknüpfung", true},
             {u"<a href=\"https://tellora.example\">link</a>",
              u"<a href=\"https://tellora.example\" title=\"Verweis\">Verknüpfung</a>", false},
             {u"<font color=\"red\">Stop</font> now", u"Jetzt <font color=\"rot\">anhalten</font>",
              false},
             {u"Line<br>Two", u"Zeile<br/>Zwei", false},
             {u"Press <Enter>", u"Drücken Sie <Eingabe>", false},
             {u"a < b and c > d", u"a < b und c > d", false},
             {u"%s [options] <new host name>", u"%s [options] <nouveau nom d'hôte>", false, French},
             {u"<b class=x>Bold</b>", u"Fett", true},
             // An address in angle brackets is no tag.
             {u"See <https://www.gnu.org/licenses/>", u"Voir <https://www.gnu.org/licenses/>",
              false, French},
             {u"See <https://www.gnu.org/licenses/>", u"Voir https://www.gnu.org/licenses/", false,
              French},
         }});
}

// Missing tags are told in the order the source has them, the same in every run.
TEST(CheckTable, MissingTagsInTheSourcesOrder)
{
    CheckEngine engine;
    const Check *check = engine.check(QStringLiteral("tags"));
    ASSERT_NE(check, nullptr);
    CheckInput input;
    input.source = QStringLiteral("<u><i><b><s><code><em><q>Text</q></em></code></s></b></i></u>");
    input.target = QStringLiteral("Text");
    std::vector<Finding> findings;
    check->run(input, CheckOptions(), findings);
    QStringList told;
    // Cuts the tag out of the message: everything after the first "<", then everything up to the
    // next ">". A closing tag keeps its slash, so "</q>" is told as "/q".
    for (const Finding &finding : findings)
        told << finding.message.section(u'<', 1).section(u'>', 0, 0);
    EXPECT_EQ(told, QStringList({"u", "i", "b", "s", "code", "em", "q", "/q", "/em", "/code", "/s",
                                 "/b", "/i", "/u"}));
}

// A missing tag is quoted as the source writes it, never pieced together from its name.
TEST(CheckTable, MissingTagIsQuotedAsWritten)
{
    CheckEngine engine;
    CheckInput input;
    // Three tags are lost in the target, each with something that its bare name would not give
    // back: the slash of <br/>, the attribute of the link and the closing form. The address in
    // angle brackets is in both texts and must add no message.
    input.source = QStringLiteral("Line<br/>two, <a href=\"#x\">here</a> <https://gnu.org/>");
    input.target = QStringLiteral("Zeile zwei, hier <https://gnu.org/>");
    std::vector<Finding> findings;
    engine.check(QStringLiteral("tags"))->run(input, CheckOptions(), findings);
    QStringList told;
    for (const Finding &finding : findings)
        told << finding.message;
    EXPECT_EQ(told, QStringList({"tag “<br/>” is missing", "tag “<a href=\"#x\">” is missing",
                                 "tag “</a>” is missing"}));
}

// A full stop or exclamation mark after an address belongs to the sentence. The path may be
// translated when the host is just the word "server", but not when it is a full domain name. A
// language code in the address may follow the target: "de" becomes "fr" for French, provided the
// rest is the same. "help" is no language code, so replacing it with "fr" is flagged.
TEST(CheckTable, Urls)
{
    RunTable(
        {"urls",
         {
             {u"See https://tellora.example/help", u"Siehe https://tellora.example/hilfe", true},
             {u"Visit www.tellora.example", u"Besuchen Sie tellora.example", true},
             {u"See https://tellora.example/help.", u"Siehe https://tellora.example/help", false},
             {u"Visit www.tellora.example", u"Besuchen Sie www.tellora.example!", false},
             {u"like smb://server/resource/file.txt", u"wie smb://server/ressource/datei.txt",
              false},
             {u"like smb://tellora.example/file.txt", u"wie smb://tellora/datei.txt", true},
             // Each language names its own team's page.
             {u"an <https://translationproject.org/team/de.html>",
              u"à <https://translationproject.org/team/fr.html>.", false, French},
             {u"https://l10n.tellora.example/de/", u"https://l10n.tellora.example/fr/", false,
              French},
             {u"https://tellora.example/de/help", u"https://other.example/fr/help", true, French},
             {u"https://tellora.example/help", u"https://tellora.example/fr", true, French},
         }});
}

// The whole address has to stay, so a changed ending of the domain is flagged. The full stop that
// closes a sentence is not part of it, and an @ with nothing before it starts no address.
TEST(CheckTable, Emails)
{
    RunTable(
        {"emails",
         {
             {u"Write to support@tellora.example", u"Schreiben Sie an support@tellora.de", true},
             {u"Write to support@tellora.example.", u"Schreiben Sie an support@tellora.example",
              false},
             {u"Follow @tellora", u"Folgen Sie @tellora", false},
         }});
}

TEST(CheckTable, Numbers)
{
    RunTable({"numbers",
              {
                  {u"Wait 5 minutes", u"Warten Sie 10 Minuten", true},
                  {u"Version 2", u"Version", true},
                  {u"1,000 files", u"1.000 Dateien", false},
                  {u"2.5 MB", u"2,5 MB", false},
                  {u"1,000 files", u"1\u00A0000 fichiers", false, French},
                  {u"%1 of 10", u"10 von %1", false},
                  {u"Copy %1$s", u"%1$s kopieren", false},
                  {u"{0} of 3", u"3 sur {0}", false, French},
                  {u"12:30", u"12.30 Uhr", false},
                  {u"#11 Envelope", u"Sobre nº11", false, French},
                  {u"Signal 2", u"Signal #2", false, French},
                  {u"Signal 2", u"Signal #3", true, French},
                  {u"No&#160;break", u"Kein Umbruch", false},
              }});
}

// Only the presence of an accelerator is compared, not its letter, since each language picks its
// own. "&&" stands for a plain ampersand, and an ampersand before a blank or in "&amp;" marks no
// letter. Japanese adds the letter in brackets at the end, which counts as well.
TEST(CheckTable, Accelerators)
{
    RunTable({"accelerators",
              {
                  {u"&File", u"Datei", true},
                  {u"File", u"&Datei", true},
                  {u"&File", u"&Datei", false},
                  {u"&File", u"ファイル(&F)", false, Japanese},
                  {u"Save && Exit", u"Speichern && Beenden", false},
                  {u"R & D", u"F & E", false},
                  {u"Fish and chips", u"Fisch &amp; Pommes", false},
              }});
}

TEST(CheckTable, EndPunctuation)
{
    RunTable({"end-punctuation",
              {
                  {u"Name:", u"Name", true},
                  {u"Done.", u"Fertig!", true},
                  {u"Name:", u"Name :", true},
                  {u"Name", u"Nom\u00A0:", true, French},
                  {u"Name:", u"Nom\u00A0:", false, French},
                  {u"Name:", u"Nom :", false, French},
                  {u"Save?", u"Enregistrer\u202F?", false, French},
                  {u"Open...", u"Öffnen…", false},
                  {u"Done.", u"完了。", false, Japanese},
                  {u"Done.", u"完了", false, Japanese},
                  {u"Delete?", u"Διαγραφή;", false, Greek},
                  {u"Say \"Hi.\"", u"Sag „Hi.“", false},
                  {u"Save changes?\r\n", u"Änderungen speichern?\r\n", false},
              }});
}

// Case is ignored, so "The the" is a repetition. Whether one is allowed depends on the language:
// "die die" is ordinary German and "vous vous" ordinary French, while "the the" is flagged in
// English. A line break or a column gap between the words separates them.
TEST(CheckTable, DoubleWords)
{
    // A repetition in the source excuses one in the target only if the source repeats a word
    // itself: "Bora-Bora" does, so "Bora Bora" passes, but "Datei-Liste" joins two different
    // words, so "Liste Liste" is flagged.
    RunTable(
        {"double-words",
         {
             {u"The file was saved", u"Die Datei wurde wurde gespeichert", true},
             {u"The file that the user", u"Die Datei, die die Benutzerin", false},
             {u"Save the file", u"Die Datei Datei speichern", true},
             {u"You log in", u"Vous vous connectez", false, French},
             {u"Bye bye", u"Tschüss tschüss", false},
             {u"Name\r\nName", u"Name\r\nName", false},
             {u"Files: 10 10", u"Dateien: 10 10", false},
             {u"The color of the lines", u"The color of the the lines", true, English},
             {u"Die Farbe", u"The the color", true, English},
             {u"--regex-type=TYPE Typ", u"--regex-type=TYPE type d’expression", false, French},
             {u"introspect inspiziert", u"introspect   Introspect a remote object", false, English},
             {u"\\N wird nicht", u"\\N n’est pas", false, French},
             // A repetition the source makes in its own way is meant.
             {u"Insel Bora-Bora", u"l’île de Bora Bora", false, French},
             {u"sehr, sehr lang", u"très très long", false, French},
             {u"Datei-Liste", u"Liste Liste", true, French},
         }});
}

TEST(CheckTable, Unchanged)
{
    RunTable({"unchanged",
              {
                  {u"Save the file", u"Save the file", true},
                  {u"OK", u"OK", false},
                  {u"Tellora", u"Tellora", false},
                  {u"USB HDD", u"USB HDD", false},
                  {u"Tellora Cloud Sync", u"Tellora Cloud Sync", false},
                  {u"Copyright © 2024 Tellora Ltd.", u"Copyright © 2024 Tellora Ltd.", false},
                  {u"Save changes to the file", u"Save changes to the file", true, French},
                  {u"%s: %s", u"%s: %s", false},
                  {u"Save the file", u"Save the file", false, BritishEnglish},
              }});
}

// A row is written as key=value, so the key "[Note" with the text "y]" gives the line "[Note=y]",
// which reads as a section header. It takes both ends: "y] ok" does not close the line, and with
// the key "Note" the line does not open with a bracket. A blank after the closing bracket does not
// help. Without a key there is no line to judge.
TEST(CheckTable, HeaderLine)
{
    RunTable({"header-line",
              {
                  {u"x", u"y]", true, German, "[Note"},
                  {u"x", u"y] ", true, German, "[Note"},
                  {u"x", u"a\r\nb]", true, German, "[Note"},
                  {u"x", u"y] ok", false, German, "[Note"},
                  {u"x", u"[y]", false, German, "Note"},
                  {u"x", u"y]", false},
              }});
}

// The ratio is not the only measure. "Einverstanden" has 13 characters against 2 for "OK" and
// passes, so short texts get some room, while 26 characters are too many.
TEST(CheckTable, Length)
{
    // The second and fourth cases use the same texts, 17 characters against 29, a ratio of about
    // 1.7. The set limit of 1.2 allows 20.4 characters, so the row is flagged; under the default
    // it passes.
    RunTable(
        {"length",
         {
             {u"OK", u"Einverstanden und weiter!!", true},
             {u"Save the file now", u"Speichern Sie die Datei jetzt", true, German, nullptr, 1.2},
             {u"OK", u"Einverstanden", false},
             {u"Save the file now", u"Speichern Sie die Datei jetzt", false},
             {u"Short\r\nA longer line of text", u"Kurz\r\nEine längere Zeile mit Text", false},
         }});
}

} // namespace
