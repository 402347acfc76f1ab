#include "core/search/searchrows.h"
#include "ui/search/findform.h"
#include "ui/search/replaceform.h"
#include "ui/search/searchmenu.h"

#include "core/editor/editorsession.h"
#include "faketoolkit.h"

#include "ui/editor/menumnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs `action` on the modal dialog once its exec() has started. Arm it before the call that
// opens the dialog; dropping the returned timer disarms it.
std::unique_ptr<QTimer> OnModal(std::function<void(QDialog *)> action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        raw->stop();
        action(dialog);
    });
    timer->start();
    return timer;
}

template <typename T> T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

struct Caption
{
    const char *name;
    const char *text;
};

template <typename T> void ExpectCaptions(QWidget *dialog, std::initializer_list<Caption> captions)
{
    for (const Caption &c : captions) {
        if (T *control = Child<T>(dialog, c.name)) {
            // As shown: an "&" only underlines the control's Alt+letter.
            EXPECT_EQ(WithoutMnemonic(control->text()), QLatin1String(c.text)) << c.name;
        }
    }
}

class SearchDialogs : public ::testing::Test
{
protected:
    SearchDialogs()
    {
        PairContents pair;
        pair.table.setHeader(QStringLiteral("Deutsch"), QStringLiteral("English"));
        pair.table.appendPhrase(QStringLiteral("Datei"), QStringLiteral("File"));
        pair.table.appendPhrase(QStringLiteral("Hilfe"), QString());
        pair.table.appendPhrase(QStringLiteral("Datei laden"), QStringLiteral("Load file"));
        pair.table.appendPhrase(QStringLiteral("Ende"), QStringLiteral("End of file"));
        pair.untranslated = 1;
        state.doc().take(std::move(pair));
        toolkit.setGridRow(1);
    }

    EditorSession state;
    FakeToolkit toolkit{state};
};

TEST_F(SearchDialogs, FindFormHasItsControlsAndEnablesFindNextOnText)
{
    TFindForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("FindForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Find"));
    ExpectCaptions<QLabel>(&form, {{"Label1", "Find what:"}});
    ExpectCaptions<QPushButton>(&form, {{"FindNext", "Find Next"}, {"Cancel", "Cancel"}});
    ExpectCaptions<QCheckBox>(&form, {{"MatchCase", "Match case"}});
    auto *edit = Child<QLineEdit>(&form, "MyEdit");
    auto *findNext = Child<QPushButton>(&form, "FindNext");
    ASSERT_TRUE(edit && findNext);
    EXPECT_FALSE(Child<QCheckBox>(&form, "MatchCase")->isChecked());
    EXPECT_TRUE(findNext->isDefault());
    EXPECT_FALSE(findNext->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("d"));
    EXPECT_TRUE(findNext->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(findNext->isEnabled());
}

// Every control has an Alt+letter of its own; Alt+A presses Replace All and types nothing.
TEST_F(SearchDialogs, ReplaceFormControlsAnswerTheirAltLetters)
{
    TReplaceForm form;
    QSet<QKeySequence> keys;
    int labelled = 0;
    for (const QWidget *control : form.findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(control))
            text = label->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(control))
            text = button->text();
        if (text.isEmpty() || text == QStringLiteral("Cancel")) // Cancel is Esc
            continue;
        const QKeySequence key = QKeySequence::mnemonic(text);
        EXPECT_FALSE(key.isEmpty()) << text.toStdString();
        EXPECT_FALSE(keys.contains(key)) << text.toStdString();
        keys.insert(key);
        ++labelled;
    }
    EXPECT_EQ(labelled, 6);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *edit = Child<QLineEdit>(&form, "MyEdit");
    QTest::keyClicks(edit, QStringLiteral("x"));
    QSignalSpy replaceAll(Child<QPushButton>(&form, "ReplAll"), &QPushButton::clicked);
    QTest::keyClick(edit, Qt::Key_A, Qt::AltModifier);
    // A mnemonic presses the button as a click would, shown pressed for a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return replaceAll.count() == 1; }));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_P, Qt::AltModifier); // to "Replace with:"
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "MyNewText"));
}

TEST_F(SearchDialogs, ReplaceFormHasItsControlsAndEnablesItsButtonsOnFindText)
{
    TReplaceForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("ReplaceForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Replace"));
    ExpectCaptions<QLabel>(&form, {{"Label1", "Find what:"}, {"Label2", "Replace with:"}});
    ExpectCaptions<QPushButton>(&form, {{"FindNext", "Find Next"},
                                        {"Repl", "Replace"},
                                        {"ReplAll", "Replace All"},
                                        {"Cancel", "Cancel"}});
    ExpectCaptions<QCheckBox>(&form, {{"MatchCase", "Match case"}});
    auto *edit = Child<QLineEdit>(&form, "MyEdit");
    auto *newText = Child<QLineEdit>(&form, "MyNewText");
    ASSERT_TRUE(edit && newText);
    EXPECT_TRUE(Child<QPushButton>(&form, "FindNext")->isDefault());
    const auto buttonsEnabled = [&](bool enabled) {
        for (const char *name : {"FindNext", "Repl", "ReplAll"})
            EXPECT_EQ(Child<QPushButton>(&form, name)->isEnabled(), enabled) << name;
    };
    buttonsEnabled(false);
    QTest::keyClicks(newText, QStringLiteral("x"));
    buttonsEnabled(false);
    QTest::keyClicks(edit, QStringLiteral("a"));
    buttonsEnabled(true);
    newText->clear();
    buttonsEnabled(true);
    edit->clear();
    buttonsEnabled(false);
}

TEST_F(SearchDialogs, FindSearchesAfterFindNextAndKeepsItsSettings)
{
    TFindForm form;
    auto armed = OnModal([](QDialog *dialog) {
        auto *edit = Child<QLineEdit>(dialog, "MyEdit");
        EXPECT_EQ(dialog->focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("FILE"));
        QTest::keyClick(edit, Qt::Key_Return); // the default button, Find Next
    });
    SearchClick(state, toolkit, form);
    EXPECT_EQ(toolkit.row, 3);
    EXPECT_EQ(form.findText(), QStringLiteral("FILE"));

    // Shown again: the same text and setting, Find Next still enabled; Esc cancels.
    armed = OnModal([](QDialog *dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "MyEdit")->text(), QStringLiteral("FILE"));
        EXPECT_FALSE(Child<QLineEdit>(dialog, "MyEdit")->hasSelectedText());
        EXPECT_TRUE(Child<QPushButton>(dialog, "FindNext")->isEnabled());
        Child<QCheckBox>(dialog, "MatchCase")->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    SearchClick(state, toolkit, form);
    EXPECT_EQ(toolkit.row, 3);
    EXPECT_TRUE(form.matchCase());

    // F3 searches with the kept text and setting: "FILE" with Match case finds nothing.
    bool opened = false;
    armed = OnModal([&](QDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    SearchNextClick(state, toolkit, form);
    armed.reset();
    EXPECT_FALSE(opened);
    EXPECT_EQ(toolkit.row, 3);
    EXPECT_EQ(toolkit.messages, QStringList{NoMatchFoundText()});
}

TEST_F(SearchDialogs, FindNextWithoutAFindTextOpensTheDialog)
{
    TFindForm form;
    bool opened = false;
    auto armed = OnModal([&](QDialog *dialog) {
        opened = dialog == &form;
        Child<QPushButton>(dialog, "Cancel")->click();
    });
    SearchNextClick(state, toolkit, form);
    EXPECT_TRUE(opened);
    EXPECT_EQ(toolkit.row, 1);
    EXPECT_TRUE(toolkit.messages.isEmpty());
}

TEST_F(SearchDialogs, ReplaceDialogMovesTheGridWhileOpenAndKeepsItsTexts)
{
    TReplaceForm form;
    auto armed = OnModal([&](QDialog *dialog) {
        QTest::keyClicks(Child<QLineEdit>(dialog, "MyEdit"), QStringLiteral("file"));
        QTest::keyClicks(Child<QLineEdit>(dialog, "MyNewText"), QStringLiteral("Datei"));
        QTest::keyClick(Child<QLineEdit>(dialog, "MyEdit"), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(toolkit.row, 3);
        Child<QPushButton>(dialog, "Repl")->click();
        EXPECT_EQ(state.doc().PhraseTable().target(3), QStringLiteral("Load Datei"));
        EXPECT_EQ(toolkit.row, 4);
        Child<QPushButton>(dialog, "Cancel")->click();
    });
    ReplaceClick(state, toolkit, form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(state.TargetModified);
    EXPECT_EQ(state.doc().PhraseTable().target(4), QStringLiteral("End of file"));

    armed = OnModal([&](QDialog *dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "MyEdit")->text(), QStringLiteral("file"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "MyNewText")->text(), QStringLiteral("Datei"));
        for (const char *name : {"FindNext", "Repl", "ReplAll"})
            EXPECT_TRUE(Child<QPushButton>(dialog, name)->isEnabled()) << name;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ReplaceClick(state, toolkit, form);
}

TEST_F(SearchDialogs, ReplaceAllKeepsAnEditNotYetCommitted)
{
    toolkit.setGridRow(2);
    toolkit.type(QStringLiteral("Help file"));
    TReplaceForm form;
    auto armed = OnModal([&](QDialog *dialog) {
        QTest::keyClicks(Child<QLineEdit>(dialog, "MyEdit"), QStringLiteral("file"));
        QTest::keyClicks(Child<QLineEdit>(dialog, "MyNewText"), QStringLiteral("text"));
        Child<QPushButton>(dialog, "ReplAll")->click();
        Child<QPushButton>(dialog, "Cancel")->click();
    });
    ReplaceClick(state, toolkit, form);
    EXPECT_EQ(state.doc().PhraseTable().target(2), QStringLiteral("Help text"));
    EXPECT_EQ(state.doc().PhraseTable().target(4), QStringLiteral("End of text"));
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.row, 2);
    EXPECT_EQ(toolkit.messages, QStringList{SearchFinishedText()});
}

} // namespace

// The find and replace texts reach the search exactly as they stand in their fields.
TEST_F(SearchDialogs, FieldTextsReachTheSearchUnchanged)
{
    const QString texts[] = {QStringLiteral("Fichier\u00a0:"), QStringLiteral("a\u202fb\u2007c"),
                             QStringLiteral("x\u00ad\u200b\u2060\ufeffy\u200e\u202e"),
                             QStringLiteral("tab\tend  "), QStringLiteral("e\u0301\U0001F600")};
    TFindForm find;
    TReplaceForm replace;
    for (const QString &text : texts) {
        Child<QLineEdit>(&find, "MyEdit")->setText(text);
        Child<QLineEdit>(&replace, "MyEdit")->setText(text);
        Child<QLineEdit>(&replace, "MyNewText")->setText(text + QLatin1Char('!'));
        EXPECT_EQ(find.findText(), text);
        EXPECT_EQ(replace.findText(), text);
        EXPECT_EQ(replace.replacementText(), text + QLatin1Char('!'));
    }
}
