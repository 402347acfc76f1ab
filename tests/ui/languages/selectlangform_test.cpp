/*
 * Checks the dialog that picks a source and a target language file, from its preselection to what
 * the session holds afterwards. Small language files are written to a temporary folder, the
 * session's ProgramFolder points there, and each showing lists that folder anew. OK loads either
 * an existing pair or a source with an empty new target, depending on the open tab; Cancel leaves
 * the session as it was. A fake toolkit stands in for the main window and records questions,
 * status texts and table resets, while a fake locale sets the user and system languages that steer
 * the preselection.
 */
#include "core/editor/editorsession.h"
#include "core/languages/recentfolders.h"
#include "fakelocaleprovider.h"
#include "faketoolkit.h"
#include "testfiles.h"
#include "ui/languages/selectlangform.h"
#include "whenmodal.h"

#include "ui/editor/menumnemonics.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the bytes of a language file with two phrases, Open and Save, which is where the phrase
// counts of 2 below come from. `name` must not be null; an empty one leaves the LangName line out,
// so the lists show the bare file name.
QByteArray LanguageFile(int langId, const char *name, const char *version = "3.5")
{
    QByteArray text = "[General]\r\nTellora=" + QByteArray(version) +
                      "\r\nLangID=" + QByteArray::number(langId) + "\r\n";
    if (*name)
        text += "LangName=" + QByteArray(name) + "\r\n";
    return text + "[Menu]\r\nOpen=Open\r\nSave=Save\r\n";
}

void PressEscape(QWidget *window)
{
    // The event goes straight to the window, so the test does not depend on which widget has the
    // focus or on the window being active.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
}

class SelectLangFormTest : public ::testing::Test
{
protected:
    SelectLangFormTest() { state.ProgramFolder = dir.root(); }

    // The dialog is made at the first call, which lets a test prepare its files and folder before.
    // Later calls return the same object, as the tests of a second showing need.
    TSelectLangForm &form()
    {
        if (!m_form)
            m_form = std::make_unique<TSelectLangForm>(state, locale);
        return *m_form;
    }
    // Shows the dialog without running it, as a showing does.
    void showOnce()
    {
        // A plain show is enough to fill the lists and needs no callback to close a modal dialog.
        form().show();
        form().hide();
    }
    // Runs SelectLanguages; `act` works the dialog and closes it.
    bool select(std::function<void(TSelectLangForm &)> act)
    {
        // Set up before SelectLanguages, which does not return until `act` has closed the dialog.
        // The value handed back says whether a pair was loaded.
        WhenModal modal([&](QWidget *) { act(form()); });
        const bool loaded = SelectLanguages(state, toolkit, form());
        EXPECT_TRUE(modal.seen);
        return loaded;
    }

    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
    FakeLocaleProvider locale = FakeLocaleProvider::threeLanguages();

private:
    // Declared last and so destroyed first, while the session and the locale it was built with
    // still exist.
    std::unique_ptr<TSelectLangForm> m_form;
};

} // namespace

TEST_F(SelectLangFormTest, Layout)
{
    TSelectLangForm &f = form();
    EXPECT_EQ(f.windowTitle(), "Select Languages");
    EXPECT_EQ(f.size(), QSize(329, 193));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());

    const struct
    {
        QWidget *control;
        const char *name;
        QRect geometry;
    } controls[] = {
        {f.GroupBox1, "GroupBox1", {8, 8, 315, 62}},
        {f.SourceLanguage, "SourceLanguage", {8, 24, 300, 21}},
        {f.TargetVariants, "TargetVariants", {8, 80, 313, 65}},
        {f.TargetLanguage, "TargetLanguage", {4, 8, 300, 21}},
        {f.AllLanguages, "AllLanguages", {4, 8, 300, 22}},
        {f.OK, "OK", {168, 160, 75, 25}},
        {f.Cancel, "Cancel", {248, 160, 75, 25}},
    };
    for (const auto &c : controls) {
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(f.SourceLanguage->parentWidget(), f.GroupBox1);
    EXPECT_TRUE(f.ExistingTarget->isAncestorOf(f.TargetLanguage));
    EXPECT_TRUE(f.NewTarget->isAncestorOf(f.AllLanguages));

    // The captions as shown; each has an Alt+letter of its own (drawn underlined).
    EXPECT_EQ(WithoutMnemonic(f.GroupBox1->title()), "Source Language");
    EXPECT_EQ(WithoutMnemonic(f.TargetVariants->tabText(0)), "Existing Target Language");
    EXPECT_EQ(WithoutMnemonic(f.TargetVariants->tabText(1)), "New Target Language");
    EXPECT_EQ(QKeySequence::mnemonic(f.GroupBox1->title()), QKeySequence(Qt::ALT | Qt::Key_S));
    EXPECT_EQ(QKeySequence::mnemonic(f.TargetVariants->tabText(0)),
              QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_EQ(QKeySequence::mnemonic(f.TargetVariants->tabText(1)),
              QKeySequence(Qt::ALT | Qt::Key_N));
    EXPECT_EQ(f.TargetVariants->currentWidget(), f.ExistingTarget);
    // Both tab titles fit side by side, with no scroll buttons.
    EXPECT_LE(f.TargetVariants->tabBar()->sizeHint().width(), f.TargetVariants->width());
    EXPECT_EQ(f.OK->text(), "OK");
    EXPECT_TRUE(f.OK->isDefault());
    EXPECT_EQ(f.Cancel->text(), "Cancel");
    for (const QComboBox *list : {f.SourceLanguage, f.TargetLanguage, f.AllLanguages})
        EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(f.AllLanguages->font().family(), "Arial");
    EXPECT_EQ(f.AllLanguages->font().pixelSize(), 11);
    EXPECT_EQ(f.AllLanguages->view()->sizeHintForRow(0), 14);

    // The catalogue is there from creation, with nothing selected until the first showing.
    ASSERT_EQ(f.AllLanguages->count(), 3);
    // The list puts the English name first and the native name in brackets. The name stored for a
    // new target has them the other way round: "français [French]".
    EXPECT_EQ(f.AllLanguages->itemText(1), QStringLiteral("French [français]"));
    EXPECT_EQ(f.AllLanguages->itemData(1).toInt(), 1036);
    EXPECT_EQ(f.AllLanguages->currentIndex(), -1);

    // Tab order: source list, the tabs and their lists, Cancel, OK.
    QList<QWidget *> order;
    QWidget *w = f.SourceLanguage;
    do {
        // A tab widget passes its focus to its tab bar, so the focus proxy is looked for instead
        // of the widget itself. Both lists are found although only one tab page is showing,
        // because the chain includes hidden widgets.
        if ((w == f.TargetVariants->focusProxy() || w == f.SourceLanguage ||
             w == f.TargetLanguage || w == f.AllLanguages || w == f.Cancel || w == f.OK) &&
            !order.contains(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w != f.SourceLanguage);
    EXPECT_EQ(order, (QList<QWidget *>{f.SourceLanguage, f.TargetVariants->focusProxy(),
                                       f.TargetLanguage, f.AllLanguages, f.Cancel, f.OK}));
}

TEST_F(SelectLangFormTest, Preselection)
{
    // Together the cases pin these rules. The source is the last file with ID 1031, or else the
    // first file. The target is the file in the user's language, or else the first file; for a
    // user with 1031 the system language is tried instead. The list for a new target follows the
    // same languages but falls back to 1033 when the catalogue lacks the ID, as with 3079.
    const struct
    {
        const char *what;
        // Given in the order the dialog must list them, since the loop below compares by position.
        // The order ignores case: "english.lng" stands between "A.lng" and "German.lng", where a
        // plain byte order would put it last.
        std::vector<std::pair<const char *, QByteArray>> files;
        int user, system;
        // The expected entries read "name - file", or only the file name if the file has no
        // LangName: "Deutsch - German.lng", but "French.lng".
        QString source, target;
        // The ID expected to be selected for a new target. It does not depend on the files, so
        // even the case without any file expects 1033.
        int allLanguages;
    } cases[] = {
        {"German user falls back to English",
         {{"English.lng", LanguageFile(1033, "English")},
          {"French.lng", LanguageFile(1036, "Fran\xc3\xa7"
                                            "ais")},
          {"German.lng", LanguageFile(1031, "Deutsch")}},
         1031,
         1031,
         "Deutsch - German.lng",
         "English - English.lng",
         1033},
        {"German user, French system",
         {{"English.lng", LanguageFile(1033, "English")},
          {"French.lng", LanguageFile(1036, "")},
          {"German.lng", LanguageFile(1031, "Deutsch")}},
         1031,
         1036,
         "Deutsch - German.lng",
         "French.lng",
         1036},
        {"two German files: the later one",
         {{"A.lng", LanguageFile(1031, "Alt")},
          {"english.lng", LanguageFile(1033, "")},
          {"German.lng", LanguageFile(1031, "Deutsch")}},
         1036,
         1033,
         "Deutsch - German.lng",
         "Alt - A.lng",
         1036},
        {"no German file: the first",
         {{"English.lng", LanguageFile(1033, "E")}, {"French.lng", LanguageFile(1036, "F")}},
         1036,
         1033,
         "E - English.lng",
         "F - French.lng",
         1036},
        {"user 3079 with its file",
         {{"Austrian.lng", LanguageFile(3079, "")},
          {"English.lng", LanguageFile(1033, "")},
          {"German.lng", LanguageFile(1031, "")}},
         3079,
         1031,
         "German.lng",
         "Austrian.lng",
         1033},
        {"user 3079 without its file",
         {{"French.lng", LanguageFile(1036, "")}, {"German.lng", LanguageFile(1031, "")}},
         3079,
         1031,
         "German.lng",
         "French.lng",
         1033},
        {"no files", {}, 1033, 1033, "", "", 1033},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, session and dialog. A dialog used again would keep the
        // new-target language of its first showing, and the case would test nothing.
        TestFolder folder;
        for (const auto &[name, bytes] : c.files)
            folder.write(name, bytes);
        EditorSession s;
        s.ProgramFolder = folder.root();
        // Set before the dialog is made and shown, since the preselection is worked out from these
        // two IDs.
        locale.user = c.user;
        locale.system = c.system;
        TSelectLangForm f(s, locale);
        f.show();

        EXPECT_EQ(f.SourceLanguage->count(), int(c.files.size()));
        EXPECT_EQ(f.TargetLanguage->count(), int(c.files.size()));
        // Stops the test on a mismatch, because the loop uses the same index for both lists and
        // would run past the end of the shorter one.
        ASSERT_EQ(f.LanguageFiles.size(), qsizetype(c.files.size()));
        for (int i = 0; i < f.LanguageFiles.size(); ++i) {
            EXPECT_EQ(f.LanguageFiles[i], folder.path(c.files[size_t(i)].first));
            EXPECT_TRUE(f.SourceLanguage->itemText(i).endsWith(c.files[size_t(i)].first));
            EXPECT_EQ(f.TargetLanguage->itemText(i), f.SourceLanguage->itemText(i));
        }
        EXPECT_EQ(f.SourceLanguage->currentText(), c.source);
        EXPECT_EQ(f.TargetLanguage->currentText(), c.target);
        EXPECT_EQ(f.AllLanguages->currentData().toInt(), c.allLanguages);
    }
}

TEST_F(SelectLangFormTest, LaterShowingKeepsTabAndLanguageButListsFilesAgain)
{
    dir.write("German.lng", LanguageFile(1031, "Deutsch"));
    showOnce();
    form().TargetVariants->setCurrentWidget(form().NewTarget);
    form().AllLanguages->setCurrentIndex(2); // German

    // The new file sorts before the one already listed, so the expected order shows that the
    // folder was read again and not just added to.
    dir.write("English.lng", LanguageFile(1033, "English"));
    showOnce();
    EXPECT_EQ(form().TargetVariants->currentWidget(), form().NewTarget);
    EXPECT_EQ(form().AllLanguages->currentData().toInt(), 1031);
    EXPECT_EQ(form().SourceLanguage->count(), 2);
    EXPECT_EQ(form().LanguageFiles, (QStringList{dir.path("English.lng"), dir.path("German.lng")}));
}

TEST_F(SelectLangFormTest, OkLoadsAnExistingTarget)
{
    const QString german = dir.write("German.lng", LanguageFile(1031, "Deutsch"));
    const QString english = dir.write("English.lng", LanguageFile(1033, "English"));
    const QString ini = dir.path("glossmith.ini");
    form().setSettingsFile(ini);
    // OK is clicked without choosing anything, so the pair loaded is the preselected one: the
    // German file as source and the English one as target.
    ASSERT_TRUE(select([](TSelectLangForm &f) { f.OK->click(); }));
    EXPECT_EQ(form().result(), 1);
    // No folder chosen: the settings file stays as it was (here: not there).
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_EQ(state.doc().SourceFileName(), german);
    EXPECT_EQ(state.doc().TargetFileName(), english);
    EXPECT_EQ(state.doc().TargetLangID(), 1033);
    EXPECT_EQ(state.doc().PhraseTable().phraseCount(), 2);
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
}

TEST_F(SelectLangFormTest, OkLoadsANewTargetUntranslated)
{
    const QString german = dir.write("German.lng", LanguageFile(1031, "Deutsch"));
    dir.write("French.lng", LanguageFile(1036, "F"));
    ASSERT_TRUE(select([](TSelectLangForm &f) {
        // The open tab decides what OK does. French.lng exists in the folder, yet with this tab
        // open it is not loaded: the target file name stays empty and both phrases stay
        // untranslated.
        f.TargetVariants->setCurrentWidget(f.NewTarget);
        f.AllLanguages->setCurrentIndex(f.AllLanguages->findData(1036));
        f.OK->click();
    }));
    EXPECT_EQ(state.doc().SourceFileName(), german);
    EXPECT_EQ(state.doc().TargetFileName(), "");
    EXPECT_EQ(state.doc().TargetLangID(), 1036);
    EXPECT_EQ(state.doc().TargetLangName(), QStringLiteral("français [French]"));
    ASSERT_EQ(state.doc().PhraseTable().phraseCount(), 2);
    // Rows count from 1, so 1 and 2 are the two phrases of the file.
    EXPECT_EQ(state.doc().PhraseTable().target(1), "");
    EXPECT_EQ(state.doc().PhraseTable().target(2), "");
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
}

TEST_F(SelectLangFormTest, CancelOrNoFilesChangesNothing)
{
    dir.write("German.lng", LanguageFile(1031, "Deutsch"));
    // Escape has to end the dialog with the same result as the Cancel button, 2, where a plain
    // QDialog would give 0.
    EXPECT_FALSE(select([](TSelectLangForm &f) { PressEscape(&f); }));
    EXPECT_EQ(form().result(), 2);
    EXPECT_FALSE(select([](TSelectLangForm &f) { f.Cancel->click(); }));
    EXPECT_EQ(form().result(), 2);
    EXPECT_EQ(state.doc().SourceFileName(), "");
    // No reset of the phrase table means that loading never began, which the empty file name alone
    // would not show.
    EXPECT_EQ(toolkit.tableResets, 0);

    TestFolder empty;
    // The same dialog listed a file a moment ago. Pointing the session at an empty folder shows
    // that the next showing drops the old entries and selects nothing.
    state.ProgramFolder = empty.root();
    EXPECT_FALSE(select([](TSelectLangForm &f) { f.Cancel->click(); }));
    EXPECT_EQ(form().SourceLanguage->currentIndex(), -1);
    EXPECT_EQ(state.doc().SourceFileName(), "");
    EXPECT_EQ(toolkit.tableResets, 0);
}

// Started where no language files are, the dialog says so and where to look; Browse lists
// another folder, whose pair is loaded and remembered among the recent folders.
TEST_F(SelectLangFormTest, NoFilesSaysWhereToLookAndBrowseListsAnotherFolder)
{
    TestFolder empty, other;
    state.ProgramFolder = empty.root();
    const QString german = other.write("German.lng", LanguageFile(1031, "Deutsch"));
    other.write("English.lng", LanguageFile(1033, "English"));
    const QString ini = dir.path("glossmith.ini");
    form().setSettingsFile(ini);
    QString said;
    bool stayed = false;
    const bool loaded = select([&](TSelectLangForm &f) {
        EXPECT_EQ(f.SourceLanguage->count(), 0);
        EXPECT_EQ(f.SourceLanguage->placeholderText(), "No language files in this folder");
        {
            // This watcher belongs to the message box that opens on top of the running dialog. It
            // lives in a block of its own so that it is gone before the next one waits for the
            // folder dialog.
            WhenModal message([&](QWidget *box) {
                said = static_cast<QMessageBox *>(box)->text();
                static_cast<QDialog *>(box)->accept();
            });
            f.OK->click();
            // Read right after the click, while the callback still runs: OK without a source must
            // leave the dialog open so that the user can browse.
            stayed = f.isVisible();
        }
        {
            WhenModal folder([&](QWidget *dialog) {
                // The cast works only if the chooser is Qt's own dialog; a native one would offer
                // no widget to steer.
                auto *chooser = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(chooser, nullptr);
                // Into the folder, then Choose with nothing selected in it.
                chooser->setDirectory(other.root());
                // Called through the base class because QFileDialog makes its own done()
                // protected; the virtual call still reaches it.
                static_cast<QDialog *>(chooser)->done(QDialog::Accepted);
            });
            f.Browse->click();
        }
        EXPECT_EQ(f.SourceLanguage->count(), 2);
        EXPECT_EQ(f.SourceLanguage->currentText(), "Deutsch - German.lng");
        f.OK->click();
    });
    EXPECT_TRUE(said.contains(empty.root())) << said.toStdString();
    EXPECT_TRUE(said.contains("Browse")) << said.toStdString();
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(state.doc().SourceFileName(), german);
    // Later showings, Update All and a new target's file use the folder chosen.
    EXPECT_EQ(state.ProgramFolder, other.root());
    EXPECT_EQ(RecentFolders::read(ini), QStringList{other.root()});
    // The next showing starts from that folder, not from a folder browsed and cancelled.
    EXPECT_FALSE(select([&](TSelectLangForm &f) {
        EXPECT_EQ(f.SourceLanguage->count(), 2);
        // Lists the empty folder as browsing would, then cancels. ProgramFolder changes only with
        // OK, so the showing after this one finds the two files again.
        f.listFolder(empty.root());
        EXPECT_EQ(f.SourceLanguage->count(), 0);
        f.Cancel->click();
    }));
    EXPECT_EQ(state.ProgramFolder, other.root());
    showOnce();
    EXPECT_EQ(form().SourceLanguage->count(), 2);
}

TEST_F(SelectLangFormTest, MenuCommandStopsWhenTheSaveDoesNotComplete)
{
    const QString german = dir.write("German.lng", LanguageFile(1031, "Deutsch"));
    // Loads a pair first, because the question about saving needs a document with an edit in it.
    ASSERT_TRUE(select([](TSelectLangForm &f) {
        f.TargetVariants->setCurrentWidget(f.NewTarget);
        f.OK->click();
    }));
    toolkit.type("edited");
    // A marker text: it shows whether the command got as far as clearing this panel.
    toolkit.status[2] = "kept";

    // Yes, then the file-name prompt cancelled: no dialog, the edit stays.
    toolkit.answers = {MessageBox::Yes};
    // A null string stands for a file-name prompt that was cancelled, so the save is wanted but
    // does not complete.
    toolkit.saveDialogAnswers = {QString()};
    {
        // No dialog is expected here. Should one open after all, Escape closes it, and the test
        // fails on `seen` instead of hanging.
        WhenModal modal([](QWidget *w) { PressEscape(w); });
        SelectLanguage1Click(state, toolkit, form());
        // Gives a dialog that was only queued the chance to appear before `seen` is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(modal.seen);
    }
    EXPECT_EQ(toolkit.targetPane, "edited");
    EXPECT_TRUE(toolkit.targetModified);
    EXPECT_EQ(toolkit.status[2], "kept");

    // No: the dialog is shown; the command clears status panel 2 whatever it chose.
    toolkit.answers = {MessageBox::No};
    {
        WhenModal modal([](QWidget *w) { PressEscape(w); });
        SelectLanguage1Click(state, toolkit, form());
        EXPECT_TRUE(modal.seen);
    }
    EXPECT_EQ(toolkit.status[2], "");
    // One question for each command. The first run left the edit unsaved, so the second had to ask
    // again.
    EXPECT_EQ(toolkit.questions.size(), 2u);
}
