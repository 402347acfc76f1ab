/*
 * Tests the check engine as a whole: which checks it holds and in what order, which of them start
 * switched on, and how a run turns one row into findings. Row() builds the input and Ids() reduces
 * the findings to their check ids, so a test can compare a whole run with a short list. The
 * settings tests then pass switches and options from one engine through an ini file into another.
 * Order matters there: a check must be registered before the settings are read, or its switch has
 * nothing to act on.
 */
#include "core/checks/builtinchecks.h"
#include "core/checks/checkengine.h"
#include "core/checks/checksettings.h"
#include "core/langfiles/fileerror.h"
#include "core/spelling/spellingcheck.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Makes an English to German row (1033 to 1031) with no keys set. The texts are UTF-16 literals,
// so umlauts and the ellipsis arrive as single characters and positions in a finding can be
// compared directly.
CheckInput Row(const char16_t *source, const char16_t *target)
{
    CheckInput input;
    input.source = QString::fromUtf16(source);
    input.target = QString::fromUtf16(target);
    input.sourceLangId = 1033;
    input.targetLangId = 1031;
    return input;
}

// Keeps order and duplicates, so comparing the result also catches a check that reports twice or
// out of turn.
QStringList Ids(const std::vector<Finding> &findings)
{
    QStringList ids;
    for (const Finding &f : findings)
        ids << f.check;
    return ids;
}

TEST(CheckEngine, HasEveryCheckWithAnExplanation)
{
    CheckEngine engine;
    engine.addCheck(MakeSpellingCheck());
    // The list is in registration order, with the spelling check last because it is added by hand
    // above. A new built-in check has to be entered here at its place, and in the list below as
    // well if it starts switched off.
    const QStringList expected = {"printf",
                                  "qt-args",
                                  "braces",
                                  "newlines",
                                  "escapes",
                                  "tabs",
                                  "whitespace-start",
                                  "whitespace-end",
                                  "double-space",
                                  "brackets",
                                  "quotes",
                                  "tags",
                                  "urls",
                                  "emails",
                                  "numbers",
                                  "accelerators",
                                  "end-punctuation",
                                  "double-words",
                                  "unchanged",
                                  "header-line",
                                  "length",
                                  "inconsistent",
                                  "spelling"};
    EXPECT_EQ(engine.ids(), expected);
    // Spelling waits for a dictionary; the others that start off mostly flagged deliberate
    // adaptations in shipped, reviewed catalogues.
    const QStringList off = {"newlines",        "tabs",      "whitespace-start", "whitespace-end",
                             "brackets",        "emails",    "numbers",          "accelerators",
                             "end-punctuation", "unchanged", "length",           "spelling",
                             "inconsistent"};
    for (const QString &id : engine.ids()) {
        // Compares both ways: a check missing from the off list has to be on, so changing any
        // default fails here until the list is changed with it.
        EXPECT_EQ(engine.isEnabled(id), !off.contains(id)) << id.toStdString();
        // An explanation has to stay a single line.
        EXPECT_FALSE(engine.check(id)->explanation().contains(u'\n'));
    }
}

// Menus show the names: each is words for people (not the id again) and tells one check from
// another.
TEST(CheckEngine, EveryCheckHasItsOwnHumanName)
{
    // Only the built-in checks are covered, since no spelling check is added to this engine.
    CheckEngine engine;
    QStringList names;
    for (const QString &id : engine.ids()) {
        const QString name = engine.check(id)->name();
        EXPECT_NE(name, id);
        EXPECT_TRUE(!name.isEmpty() && name.at(0).isUpper()) << id.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }
    EXPECT_EQ(engine.check(QStringLiteral("printf"))->name(), QStringLiteral("Format directives"));
}

TEST(CheckEngine, ReportsEachProblemWithItsPlaceAndSeverity)
{
    CheckEngine engine;
    // This check starts switched off, so without this line only the printf finding would come
    // back.
    engine.setEnabled("newlines", true);
    const CheckInput input = Row(u"Open %s\r\n", u"Öffnen %d");
    const std::vector<Finding> findings = engine.run(input);
    ASSERT_EQ(Ids(findings), (QStringList{"printf", "newlines"}));
    EXPECT_EQ(findings[0].severity, Severity::Error);
    // The range refers to the target, not the source. "Öffnen " takes seven characters, so only
    // start 7 with length 2 cuts out "%d".
    EXPECT_EQ(input.target.mid(findings[0].start, findings[0].length), QStringLiteral("%d"));
    EXPECT_EQ(findings[1].severity, Severity::Error);

    // An untranslated row is no problem of the translation.
    EXPECT_TRUE(engine.run(Row(u"Open %s\r\n", u"")).empty());
    // A fine translation gives nothing at all.
    EXPECT_TRUE(engine.run(Row(u"Open %s...\r\n", u"%s öffnen…\r\n")).empty());
}

TEST(CheckEngine, SwitchedOffChecksAreSkipped)
{
    CheckEngine engine;
    engine.setEnabled("newlines", true);
    engine.setEnabled("printf", false);
    EXPECT_FALSE(engine.isEnabled("printf"));
    // isSwitched() tells whether a check differs from its default, not whether it is on: printf is
    // on by default, so switching it off counts as switched and switching it on again does not.
    EXPECT_TRUE(engine.isSwitched("printf"));
    EXPECT_EQ(Ids(engine.run(Row(u"Open %s\r\n", u"Öffnen %d"))), QStringList{"newlines"});
    engine.setEnabled("printf", true);
    EXPECT_FALSE(engine.isSwitched("printf"));
}

TEST(CheckEngine, TakesAnExtraCheckThatStartsSwitchedOff)
{
    CheckEngine engine;
    // The fourth argument is the default state. The function gives its finding no id, yet the run
    // below reports "spelling", so the id is filled in from the check on the way out.
    engine.addCheck(
        MakeCheck("spelling", "Spelling", "Words the dictionary does not know.", false,
                  [](const CheckInput &in, const CheckOptions &, std::vector<Finding> &out) {
                      if (in.target.contains(QStringLiteral("Dtaei")))
                          out.push_back(MakeFinding(Severity::Warning, "unknown word", 0, 5));
                  }));
    EXPECT_EQ(engine.ids().back(), QStringLiteral("spelling"));
    const CheckInput input = Row(u"File", u"Dtaei");
    // Registering a check does not run it: the text holds the bad word, but the result stays empty
    // until the switch is set.
    EXPECT_TRUE(engine.run(input).empty());
    engine.setEnabled("spelling", true);
    EXPECT_EQ(Ids(engine.run(input)), QStringList{"spelling"});
}

TEST(CheckSettings, KeepOnlyWhatTheUserChangedInTheirOwnSection)
{
    TestFolder folder;
    const QByteArray before =
        CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng", "Translate=1"});
    const QString file = folder.write("glossmith.ini", before);
    {
        // This engine lives only in this block, so the values read further down can come from
        // nowhere but the file.
        CheckEngine engine;
        engine.setEnabled("printf", false);
        engine.setEnabled("tags", true); // the default: not written
        engine.options.lengthRatio = 3;
        WriteCheckSettings(file, engine);
    }
    // Compared byte for byte: the user's own section stays untouched, and the new one follows
    // after a blank line. Of the three settings made above, only the two that differ from their
    // defaults are written.
    EXPECT_EQ(ReadFileBytes(file),
              before + CrLfLines({"", "[Checks]", "printf=0", "LengthRatio=3"}));

    CheckEngine engine;
    // Read into a fresh engine, where printf is on and the ratio is the default, so both changes
    // must come from the file.
    ReadCheckSettings(file, engine);
    EXPECT_FALSE(engine.isEnabled("printf"));
    EXPECT_TRUE(engine.isEnabled("tags"));
    EXPECT_EQ(engine.options.lengthRatio, 3);

    // Back to the defaults: the keys go.
    engine.setEnabled("printf", true);
    engine.options.lengthRatio = CheckOptions().lengthRatio;
    WriteCheckSettings(file, engine);
    // The empty section header stays behind once its keys are removed; the test fixes that as the
    // expected result.
    EXPECT_EQ(ReadFileBytes(file), before + CrLfLines({"", "[Checks]"}));
}

TEST(CheckSettings, ToleratesAMissingFileAndBadValues)
{
    TestFolder folder;
    CheckEngine engine;
    ReadCheckSettings(folder.path("none.ini"), engine);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder.path("none.ini")));
    EXPECT_TRUE(engine.isEnabled("printf"));

    // Three kinds of value in one file: a ratio that is no number, a valid switch, and a switch
    // for a check that this engine does not know yet.
    const QString file = folder.write(
        "glossmith.ini", CrLfLines({"[Checks]", "LengthRatio=wide", "tags=0", "spelling=1"}));
    ReadCheckSettings(file, engine);
    // "wide" cannot be read as a number, so the default stays, and the bad value does not keep the
    // valid tags=0 from being applied.
    EXPECT_EQ(engine.options.lengthRatio, CheckOptions().lengthRatio);
    EXPECT_FALSE(engine.isEnabled("tags"));

    // A check added later reads its switch as well, once it is registered.
    engine.addCheck(
        MakeCheck("spelling", "Spelling", "Unknown words.", false,
                  [](const CheckInput &, const CheckOptions &, std::vector<Finding> &) {}));
    // The first reading could not keep spelling=1 for later, so the file is read again after the
    // check is added. Code that adds checks has to follow the same order.
    ReadCheckSettings(file, engine);
    EXPECT_TRUE(engine.isEnabled("spelling"));
}

} // namespace
