/*
 * Drives a choice of source and target language from the question about unsaved edits to the
 * loaded pair. The fixture writes small language files and hands the session, a fake toolkit and a
 * three-language locale to the code under test. Answers are queued in the toolkit before a call,
 * and the questions and errors it recorded are checked afterwards. Snapshots of the document taken
 * before and after show that a refused, incomplete or failed choice leaves the earlier pair in
 * place.
 */
#include "core/editor/editorsession.h"
#include "core/editor/savetargetlanguage.h"
#include "core/languages/selectlanguagesflow.h"
#include "fakelocaleprovider.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Holds a fresh folder and session per test. The four files differ in what matters to loading:
// German has two phrases, English lacks the second, Newer carries a higher version than German,
// and Empty has no phrase.
class SelectLanguagesFlow : public ::testing::Test
{
protected:
    SelectLanguagesFlow()
    {
        state.ProgramFolder = dir.root();
        german = dir.write("German.lng", CrLfLines({"[General]", "Tellora=3.5", "LangID=1031",
                                                    "LangName=Deutsch", "[Menu]",
                                                    "Open=\xc3\x96"
                                                    "ffnen",
                                                    "Save=Speichern"}));
        english = dir.write("English.lng", CrLfLines({"[General]", "Tellora=3.5", "LangID=1033",
                                                      "LangName=English", "[Menu]", "Open=Open"}));
        newer = dir.write("Newer.lng", CrLfLines({"[General]", "Tellora=4.0", "LangID=1036",
                                                  "LangName=Fran\xc3\xa7"
                                                  "ais",
                                                  "[Menu]", "Open=Ouvrir"}));
        empty = dir.write("Empty.lng", CrLfLines({"[General]", "LangID=1031"}));
    }

    // Chooses an existing target file; the language id stays unset because the file brings its
    // own.
    bool choose(const QString &source, const QString &target)
    {
        return ApplyLanguageChoice(state, toolkit, locale,
                                   {source, false, target, std::nullopt, {}});
    }
    // Chooses a new target, which has a language id but no file yet.
    bool chooseNew(const QString &source, std::optional<int> langId)
    {
        return ApplyLanguageChoice(state, toolkit, locale,
                                   {source, true, std::nullopt, langId, {}});
    }

    // What the document shows of the loaded pair, gathered into one value so that a test can
    // compare it whole.
    struct Shown
    {
        QString source, target;
        int langId;
        QString langName;
        // Counts phrases only: German.lng gives 2, Open and Save, as the keys under [General] do
        // not count.
        int phrases;
        bool operator==(const Shown &) const = default;
    };
    Shown shown() const
    {
        return {state.doc().SourceFileName(), state.doc().TargetFileName(),
                state.doc().TargetLangID(), state.doc().TargetLangName(),
                state.doc().PhraseTable().phraseCount()};
    }

    TestFolder dir;
    EditorSession state;
    // Initialised with state, which therefore has to be declared before it.
    FakeToolkit toolkit{state};
    FakeLocaleProvider locale = FakeLocaleProvider::threeLanguages();
    QString german, english, newer, empty;
};

} // namespace

TEST_F(SelectLanguagesFlow, ExistingTargetIsLoaded)
{
    ASSERT_TRUE(choose(german, english));
    EXPECT_EQ(shown(), (Shown{german, english, 1033, "English", 2}));
    EXPECT_EQ(state.doc().PhraseTable().target(1), "Open");
    // English.lng has no Save, so one of the two phrases is left without a target text.
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);

    // A file chosen as its own target is loaded against itself.
    ASSERT_TRUE(choose(german, german));
    EXPECT_EQ(state.doc().TargetFileName(), german);
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
}

TEST_F(SelectLanguagesFlow, NewTargetStartsUntranslated)
{
    ASSERT_TRUE(choose(german, english));
    // The English pair is loaded first so that target texts left over from it would show up below.
    ASSERT_TRUE(chooseNew(german, 1036));
    EXPECT_EQ(shown(), (Shown{german, "", 1036, QStringLiteral("français [French]"), 2}));
    EXPECT_EQ(state.doc().PhraseTable().target(1), "");
    EXPECT_EQ(state.doc().PhraseTable().target(2), "");
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(toolkit.targetCaption, QStringLiteral("français [French]"));
    // There is no target file whose version could be compared, so no warning is asked.
    EXPECT_TRUE(toolkit.questions.empty());

    // A language the locale data cannot name gets the fallback name.
    ASSERT_TRUE(chooseNew(german, 1050));
    EXPECT_EQ(state.doc().TargetLangName(), "unkown(1050)");
}

TEST_F(SelectLanguagesFlow, IncompleteChoiceChangesNothing)
{
    ASSERT_TRUE(choose(german, english));
    const Shown before = shown();
    // The reset count shows that an incomplete choice is refused before the table is touched,
    // which equal contents alone would not prove.
    const int resets = toolkit.tableResets;
    EXPECT_FALSE(chooseNew(german, std::nullopt));
    EXPECT_FALSE(
        ApplyLanguageChoice(state, toolkit, locale, {std::nullopt, false, english, {}, {}}));
    // An existing target was asked for but no file was selected.
    EXPECT_FALSE(
        ApplyLanguageChoice(state, toolkit, locale, {german, false, std::nullopt, {}, {}}));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(toolkit.tableResets, resets);
}

TEST_F(SelectLanguagesFlow, DeclinedVersionWarningKeepsThePairShown)
{
    ASSERT_TRUE(choose(german, english));
    const Shown before = shown();
    const QByteArray newerBytes = dir.read("Newer.lng");

    // The same content under another name, so that a source name taken over too early would differ
    // from the one shown before.
    const QString master = dir.write("Master.lng", dir.read("German.lng"));
    toolkit.answers = {MessageBox::No};
    EXPECT_FALSE(choose(master, newer));
    ASSERT_EQ(toolkit.questions.size(), 1u);
    EXPECT_EQ(shown(), before);

    // The next save writes the pair still shown into its own file only.
    state.doc().setRowTarget(2, "Save");
    state.TargetModified = true;
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    EXPECT_TRUE(dir.read("English.lng").contains("Save=Save"));
    EXPECT_EQ(dir.read("Newer.lng"), newerBytes);
}

TEST_F(SelectLanguagesFlow, FailedLoadIsShownAndKeepsThePairShown)
{
    ASSERT_TRUE(chooseNew(german, 1036));
    const Shown before = shown();

    // A source without phrases, then a target that cannot be read.
    EXPECT_FALSE(chooseNew(empty, 1031));
    EXPECT_EQ(shown(), before);
    ASSERT_TRUE(QDir(dir.root()).mkdir("Folder.lng"));
    EXPECT_FALSE(choose(german, dir.path("Folder.lng")));
    // The two failures are reported one by one, in order, and each message names the file at
    // fault.
    ASSERT_EQ(toolkit.errors.size(), 2);
    EXPECT_TRUE(toolkit.errors[0].contains(empty)) << toolkit.errors[0].toStdString();
    EXPECT_TRUE(toolkit.errors[1].contains(dir.path("Folder.lng")));
    EXPECT_EQ(shown(), before);
}

TEST_F(SelectLanguagesFlow, SaveQuestionBeforeChoosing)
{
    const struct
    {
        const char *what;
        // Unsaved edits can sit in two places, the session's flag or the text pane; either one
        // alone is enough to bring up the question.
        bool modified, paneModified;
        // Also the number of questions expected, so an empty queue means that nothing may be
        // asked.
        std::deque<int> answers;
        // An empty name stands for a cancelled save dialog; other names are placed in the test
        // folder.
        std::deque<QString> saveDialog;
        // Whether choosing languages may proceed. Cancelling the save dialog after Yes stops it
        // just as Cancel does.
        bool goOn;
        bool written;
    } cases[] = {
        {"nothing to save", false, false, {}, {}, true, false},
        {"No", true, false, {MessageBox::No}, {}, true, false},
        {"Cancel", false, true, {MessageBox::Cancel}, {}, false, false},
        {"Yes, save dialog cancelled", true, false, {MessageBox::Yes}, {""}, false, false},
        {"Yes, saved", false, true, {MessageBox::Yes}, {"French.lng"}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new target has no file name, which is why Yes leads to the save dialog.
        ASSERT_TRUE(chooseNew(german, 1036));
        // Set after the load, so that the load cannot alter the state the case is meant to start
        // from.
        state.TargetModified = c.modified;
        toolkit.targetModified = c.paneModified;
        toolkit.questions.clear();
        toolkit.answers = c.answers;
        toolkit.saveDialogAnswers.clear();
        for (const QString &name : c.saveDialog)
            toolkit.saveDialogAnswers.push_back(name.isEmpty() ? name : dir.path(name));

        EXPECT_EQ(SaveBeforeSelectingLanguages(state, toolkit), c.goOn);
        EXPECT_EQ(toolkit.questions.size(), c.answers.size());
        if (!toolkit.questions.empty()) {
            EXPECT_EQ(toolkit.questions[0].text, "Save Target Language?");
            EXPECT_EQ(toolkit.questions[0].flags, 0x23);
        }
        // The folder is shared by the cases, so the one that writes French.lng has to come last;
        // the file would otherwise still exist for those after it.
        EXPECT_EQ(QFile::exists(dir.path("French.lng")), c.written);
        // A name left in the queue would mean that the save dialog was never opened.
        EXPECT_TRUE(toolkit.saveDialogAnswers.empty());
    }
}
