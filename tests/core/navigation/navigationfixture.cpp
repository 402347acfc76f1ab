/*
 * Writes a German and an English language file and loads them as one session for the navigation
 * tests.
 */
#include "navigationfixture.h"

#include "core/editor/loadlanguagefiles.h"

// The letter f is written as \x66 after \xb6 because a hex escape swallows every hex digit that
// follows it.
QByteArray NavigationPair::GermanFile()
{
    return CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch", "", "[Menu]",
                      "Open=Datei \xc3\xb6\x66\x66nen", "Save=Speichern", "Quit=Beenden",
                      "Again=Datei \xc3\xb6\x66\x66nen", "", "[Msg]", "Two=Zeile eins\\nZeile zwei",
                      "Eq=a\\~b ist gleich", "Open=Datei \xc3\xb6\x66\x66nen",
                      "Gr=\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac "
                      "\xce\xbb\xcf\x8c\xce\xb3\xce\xb9\xce\xb1"});
}

QByteArray NavigationPair::EnglishFile()
{
    return CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                      "Open=Open file", "Quit=Exit", "", "[Msg]", "Eq=x\\~y is equal"});
}

void NavigationPair::SetUp()
{
    const QString german = dir.write(QStringLiteral("German.lng"), GermanFile());
    const QString english = dir.write(QStringLiteral("English.lng"), EnglishFile());
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, german, english));
    // Eight keys make six rows, since three keys share "Datei öffnen"; the [General] entries are
    // not counted.
    ASSERT_EQ(state.doc().PhraseTable().phraseCount(), 6);
    ASSERT_EQ(state.doc().PhraseKeyIndex().size(), 8u);
}
