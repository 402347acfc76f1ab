/*
 * Runs the dialog for the target language's ID and name, and checks what it shows and what it
 * stores. The tests put a language into the session, open the dialog through its menu command, and
 * work the controls in a callback that must also close it. One dialog object serves a whole test,
 * so a second showing proves that the fields are read from the session again. TargetModified is
 * watched beside the stored values: it may rise only when OK brings a real change.
 */
#include "core/editor/editorsession.h"
#include "fakelocaleprovider.h"
#include "testfiles.h"
#include "ui/languages/propertiesform.h"
#include "whenmodal.h"

#include "ui/editor/menumnemonics.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PropertiesFormTest : public ::testing::Test
{
protected:
    // This body runs after the members are built, so the dialog already exists when the session
    // gets its language and has to pick it up when shown. "F" differs from any name Generate
    // makes, which tells a kept name from a generated one.
    PropertiesFormTest() { state.doc().setTargetLanguage(1036, "F"); }

    // Shows the dialog through the menu command; `act` works it and closes it.
    void show(std::function<void(TPropertiesForm &)> act)
    {
        // The watcher has to be in place before the command, which returns only once the dialog is
        // closed. The `seen` check then fails a test whose callback never ran.
        WhenModal modal([&](QWidget *) { act(form); });
        Properties1Click(form);
        EXPECT_TRUE(modal.seen);
    }
    void select(int langId)
    {
        // An ID that is not in the list gives -1 from findData, which clears the selection; a
        // repeated ID selects its first entry.
        form.AllLanguages->setCurrentIndex(form.AllLanguages->findData(langId));
    }

    static FakeLocaleProvider withCroatian()
    {
        FakeLocaleProvider locale = FakeLocaleProvider::threeLanguages();
        // This one insert accounts for two of the five entries the tests expect: Croatian at 0 and
        // again at 4, around the three languages at 1 to 3.
        locale.languages.insert(1050, {"hrvatski", "Croatian", "1250"});
        return locale;
    }

    FakeLocaleProvider locale = withCroatian();
    EditorSession state;
    TPropertiesForm form{state, locale};
};

} // namespace

TEST_F(PropertiesFormTest, Layout)
{
    EXPECT_EQ(form.windowTitle(), "Properties");
    EXPECT_EQ(form.size(), QSize(338, 210));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const struct
    {
        QWidget *control;
        const char *name;
        QRect geometry;
    } controls[] = {
        {form.GroupBox1, "GroupBox1", {8, 8, 323, 57}},
        {form.AllLanguages, "AllLanguages", {12, 21, 300, 22}},
        {form.GroupBox2, "GroupBox2", {8, 72, 323, 89}},
        {form.LangNameText, "LangNameText", {12, 21, 300, 21}},
        {form.TntButton1, "TntButton1", {12, 52, 300, 22}},
        {form.OK, "OK", {176, 176, 75, 25}},
        {form.Cancel, "Cancel", {256, 176, 75, 25}},
    };
    for (const auto &c : controls) {
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
    }
    // Geometry is relative to the parent, so the positions above mean nothing without these
    // checks: LangNameText at (12, 21) in a group at (8, 72) lies at (20, 93) in the dialog.
    EXPECT_EQ(form.AllLanguages->parentWidget(), form.GroupBox1);
    EXPECT_EQ(form.LangNameText->parentWidget(), form.GroupBox2);
    EXPECT_EQ(form.TntButton1->parentWidget(), form.GroupBox2);
    // The captions as shown, each with an Alt+letter (drawn underlined).
    EXPECT_EQ(WithoutMnemonic(form.GroupBox1->title()), "Target Language");
    EXPECT_EQ(WithoutMnemonic(form.GroupBox2->title()), "Name showed in menu");
    EXPECT_EQ(WithoutMnemonic(form.TntButton1->text()), "Generate from Target Language");
    EXPECT_EQ(QKeySequence::mnemonic(form.TntButton1->text()), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_TRUE(form.OK->isDefault());
    EXPECT_FALSE(form.AllLanguages->isEditable());
    EXPECT_EQ(form.AllLanguages->font().family(), "Arial");
    EXPECT_EQ(form.AllLanguages->font().pixelSize(), 11);

    // 1050 is in the catalogue twice.
    ASSERT_EQ(form.AllLanguages->count(), 5);
    EXPECT_EQ(form.AllLanguages->itemText(0), "Croatian [hrvatski]");
    EXPECT_EQ(form.AllLanguages->itemData(4).toInt(), 1050);
    // The repeat is kept, as the catalogue has it, and explained where it stands.
    EXPECT_EQ(form.AllLanguages->itemText(4), form.AllLanguages->itemText(0));
    EXPECT_TRUE(form.AllLanguages->itemData(0, Qt::ToolTipRole).isNull());
    EXPECT_TRUE(form.AllLanguages->itemData(4, Qt::ToolTipRole).toString().contains("1050"));

    QList<QWidget *> order;
    const QList<QWidget *> named{form.AllLanguages, form.LangNameText, form.TntButton1, form.OK,
                                 form.Cancel};
    QWidget *w = form.AllLanguages;
    do {
        // The focus chain is a ring that also holds group boxes and other helpers; those are
        // skipped, and the walk ends when it is back at the first list.
        if (named.contains(w) && !order.contains(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w != form.AllLanguages);
    EXPECT_EQ(order, named);
}

TEST_F(PropertiesFormTest, ShowsTheEditingState)
{
    show([](TPropertiesForm &f) {
        EXPECT_EQ(f.AllLanguages->currentData().toInt(), 1036);
        EXPECT_EQ(f.LangNameText->text(), "F");
        f.Cancel->click();
    });

    const struct
    {
        int langId;
        // The expected list position: -1 for an ID the list lacks, and for the repeated 1050 the
        // first entry, 0, not 4.
        int index;
    } cases[] = {{1050, 0}, {2057, -1}, {0, -1}, {1031, 3}};
    for (const auto &c : cases) {
        state.doc().setTargetLanguage(c.langId, state.doc().TargetLangName());
        show([&](TPropertiesForm &f) {
            EXPECT_EQ(f.AllLanguages->currentIndex(), c.index) << c.langId;
            f.Cancel->click();
        });
    }
}

TEST_F(PropertiesFormTest, GenerateThenCancelChangesNothing)
{
    show([this](TPropertiesForm &f) {
        select(1031);
        f.TntButton1->click();
        EXPECT_EQ(f.LangNameText->text(), "Deutsch [German]");
        f.Cancel->click();
    });
    // Cancel ends the dialog with 2, not with Qt's own Rejected, which is 0.
    EXPECT_EQ(form.result(), 2);
    EXPECT_EQ(state.doc().TargetLangID(), 1036);
    EXPECT_EQ(state.doc().TargetLangName(), "F");
    EXPECT_FALSE(state.TargetModified);

    show([](TPropertiesForm &f) {
        EXPECT_EQ(f.LangNameText->text(), "F");
        EXPECT_EQ(f.AllLanguages->currentData().toInt(), 1036);
        f.Cancel->click();
    });
}

TEST_F(PropertiesFormTest, OkStoresChanges)
{
    show([](TPropertiesForm &f) { f.OK->click(); });
    EXPECT_EQ(form.result(), 1);
    EXPECT_FALSE(state.TargetModified);

    // Choosing another language alone does not touch the name; only the Generate button rewrites
    // it.
    show([this](TPropertiesForm &f) {
        select(1033);
        f.OK->click();
    });
    EXPECT_EQ(state.doc().TargetLangID(), 1033);
    EXPECT_EQ(state.doc().TargetLangName(), "F");
    EXPECT_TRUE(state.TargetModified);

    // Cleared so that the next check depends on the name alone. "F" to "f" differs only in case
    // and must still count as a change.
    state.TargetModified = false;
    show([](TPropertiesForm &f) {
        f.LangNameText->setText("f");
        f.OK->click();
    });
    EXPECT_EQ(state.doc().TargetLangID(), 1033);
    EXPECT_EQ(state.doc().TargetLangName(), "f");
    EXPECT_TRUE(state.TargetModified);
}

TEST_F(PropertiesFormTest, LanguageOutsideTheCatalogueIsKept)
{
    state.doc().setTargetLanguage(2057, "English (UK)");
    show([](TPropertiesForm &f) {
        f.TntButton1->click(); // no language selected: the field stays
        EXPECT_EQ(f.LangNameText->text(), "English (UK)");
        // With nothing selected in the list, OK must store the new name and leave 2057 alone
        // rather than write an empty selection's ID.
        f.LangNameText->setText("British");
        f.OK->click();
    });
    EXPECT_EQ(state.doc().TargetLangID(), 2057);
    EXPECT_EQ(state.doc().TargetLangName(), "British");
    EXPECT_TRUE(state.TargetModified);
}

// The name field gives back exactly the name it was given: OK without typing changes nothing,
// whatever characters the name holds.
TEST_F(PropertiesFormTest, NameWithSpecialCharactersSurvivesOk)
{
    // Characters a text field might swap, trim or drop: special spaces, direction marks,
    // zero-width characters, a tab, trailing blanks, a combining accent and a character outside
    // the 16-bit range.
    const QString names[] = {QStringLiteral("Fran\u00e7ais\u00a0(France)"),
                             QStringLiteral("a\u202fb\u2007c"),
                             QStringLiteral("\u200e\u05e2\u05d1\u05e8\u05d9\u05ea\u200f"),
                             QStringLiteral("x\u00ad\u200b\u200c\u200d\u2060\ufeffy"),
                             QStringLiteral("tab\tand  blanks  "),
                             QStringLiteral("e\u0301 \U0001F600"),
                             QStringLiteral("\u202aL\u202bR\u202cP\u202dO\u202e")};
    for (const QString &name : names) {
        state.doc().setTargetLanguage(state.doc().TargetLangID(), name);
        state.TargetModified = false;
        show([](TPropertiesForm &f) { f.OK->click(); });
        EXPECT_EQ(state.doc().TargetLangName(), name) << name.toStdString();
        EXPECT_FALSE(state.TargetModified) << name.toStdString();
    }
}
