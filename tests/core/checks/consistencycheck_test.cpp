// The inconsistent check over whole pairs: which keys it flags, and what it says.
#include "core/checks/checkengine.h"
#include "core/checks/consistencycheck.h"
#include "core/checks/problemscan.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Row i of the list becomes row i + 1 of the pair. The pointers are borrowed and must end in a
// zero, as fromUtf16 gets no length, so the texts have to live until Snapshot has copied them.
struct Row
{
    const char16_t *source;
    const char16_t *target;
    // Keys of the row: name, and the own translation (nullptr: the row's text).
    std::vector<std::pair<const char *, const char16_t *>> keys;
};

// Builds the pair in memory. Keys are numbered through all rows in the order they are listed, and
// that running number is what ownTargets and a finding's key refer to.
PhraseSnapshot Snapshot(const std::vector<Row> &rows)
{
    PhraseSnapshot snapshot;
    snapshot.table.setHeader("English", "Deutsch");
    for (const Row &row : rows) {
        // Rows count from 1 but a key's phrase counts from 0, hence the 1 taken off: the first row
        // gives phrase 0.
        const int phrase = snapshot.table.appendPhrase(QString::fromUtf16(row.source),
                                                       QString::fromUtf16(row.target)) -
                           1;
        for (const auto &[name, own] : row.keys) {
            // Must come before the push_back: size() is still the index this key is about to get.
            // Only nullptr means no own translation; u"" is stored as an own, empty one, which the
            // case about empty targets needs.
            if (own)
                snapshot.ownTargets.insert(int(snapshot.keys.size()), QString::fromUtf16(own));
            snapshot.keys.push_back(PhraseKey{"S", name, phrase});
        }
    }
    return snapshot;
}

// Key name -> message of its finding.
std::map<QString, QString> Flagged(const PhraseSnapshot &snapshot)
{
    const auto check = MakeConsistencyCheck();
    std::vector<RowFindings> rows;
    check->runPair(snapshot, CheckOptions(), rows);
    std::map<QString, QString> flagged;
    int lastRow = 0;
    for (const RowFindings &row : rows) {
        // Starting from 0, this demands row numbers of at least 1 that rise strictly, so a row may
        // not come twice either.
        EXPECT_GT(row.row, lastRow) << "rows in order";
        lastRow = row.row;
        for (const Finding &f : row.findings) {
            EXPECT_EQ(f.check, QStringLiteral("inconsistent"));
            EXPECT_EQ(f.severity, Severity::Warning);
            // A finding's key is an index into snapshot.keys, and that key has to belong to the
            // row the finding is reported for.
            EXPECT_EQ(snapshot.keys[size_t(f.key)].phrase + 1, row.row);
            const QString key = QString::fromUtf8(snapshot.keys[size_t(f.key)].key);
            // Looked up before the assignment below, which would silently replace an earlier
            // message for the same key.
            EXPECT_FALSE(flagged.count(key)) << "one finding per key: " << key.toStdString();
            flagged[key] = f.message;
        }
    }
    return flagged;
}

// The map hands out its keys sorted, so expected lists must be in alphabetical order, whatever
// order the findings came in.
QStringList Keys(const std::map<QString, QString> &flagged)
{
    QStringList keys;
    for (const auto &entry : flagged)
        keys << entry.first;
    return keys;
}

TEST(ConsistencyForm, IgnoresAcceleratorsColonEllipsisAndCase)
{
    // Pairs of text and the form it is compared by. "  Save as...:  " loses the outer spaces, the
    // colon and the dots; "&&" becomes a plain "&", and an "&" before a space stays. A text of
    // dots alone ends up empty.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"&Open File...", u"open file"},
        {u"Open file…", u"open file"},
        {u"Name :", u"name"},
        {u"ファイル(&F)", u"ファイル"},
        {u"Salt && Pepper", u"salt & pepper"},
        {u"Drag & Drop", u"drag & drop"},
        {u"  Save as...:  ", u"save as"},
        {u"...", u""},
    };
    for (const auto &[text, form] : cases)
        EXPECT_EQ(ConsistencyForm(QString::fromUtf16(text)), QString::fromUtf16(form))
            << QString::fromUtf16(text).toStdString();
}

TEST(ConsistencyCheck, FlagsEveryKeyOfAGroupWithTwoTranslations)
{
    struct Case
    {
        const char *name;
        std::vector<Row> rows;
        QStringList flagged;
    };
    // In the first case all sources reduce to "open" while the targets give two variants, so C is
    // flagged although it agrees with A. Where nothing is expected, the targets differ only in
    // form, as "D&rucken" and "Drucken" do, or just one non-empty translation is left, as with
    // "Hilfe".
    const Case cases[] = {
        {"sources that differ in accelerator, ellipsis and case",
         {{u"&Open...", u"Ö&ffnen...", {{"A", nullptr}}},
          {u"open", u"Aufmachen", {{"B", nullptr}}},
          {u"Open:", u"Öffnen:", {{"C", nullptr}}}},
         {"A", "B", "C"}},
        {"own translations within one row",
         {{u"Close", u"Schließen", {{"A", nullptr}, {"B", u"Zumachen"}, {"C", nullptr}}}},
         {"A", "B", "C"}},
        {"an own translation against another row",
         {{u"Save", u"Speichern", {{"A", nullptr}, {"B", u"Sichern"}}},
          {u"&Save", u"&Speichern", {{"C", nullptr}}},
          {u"Quit", u"Beenden", {{"D", nullptr}}}},
         {"A", "B", "C"}},
        {"targets that follow their source's accelerator, colon and ellipsis",
         {{u"&Print...", u"&Drucken…", {{"A", nullptr}}},
          {u"Print:", u"Drucken :", {{"B", nullptr}}},
          {u"print", u"Drucken", {{"C", nullptr}, {"D", u"D&rucken"}}}},
         {}},
        {"empty targets are no variant",
         {{u"Help", u"Hilfe", {{"A", nullptr}, {"B", u""}}}, {u"Help...", u"", {{"C", nullptr}}}},
         {}},
        {"different sources",
         {{u"Open", u"Öffnen", {{"A", nullptr}}},
          {u"Open file", u"Datei öffnen", {{"B", nullptr}}}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Keys(Flagged(Snapshot(c.rows))), c.flagged);
    }
}

TEST(ConsistencyCheck, MessageNamesTheOtherTranslationsShortened)
{
    const QString longText(60, u'x');
    // Four sources with the form "undo" carry five translations, so each key has four others:
    // three get named and one is counted. The 60 x's must come out as 39 and an ellipsis, 40
    // characters in all. A's message names the row texts first, which leaves B's "Zurück" for the
    // count.
    const std::vector<Row> rows = {
        {u"Undo", u"Rückgängig", {{"A", nullptr}, {"B", u"Zurück"}}},
        {u"undo", u"Widerrufen\\nnun", {{"C", nullptr}}},
        {u"UNDO", reinterpret_cast<const char16_t *>(longText.utf16()), {{"D", nullptr}}},
        {u"Undo:", u"Aufheben", {{"E", nullptr}}},
    };
    const auto flagged = Flagged(Snapshot(rows));
    // Has to stop the test on a mismatch, as at() below throws for a key that was not flagged.
    ASSERT_EQ(Keys(flagged), (QStringList{"A", "B", "C", "D", "E"}));
    // Stored escapes are decoded; the key's own text is not among the others; past three,
    // the rest is counted.
    EXPECT_EQ(flagged.at("A"), QStringLiteral("also translated as “Widerrufen nun”, “%1…”, "
                                              "“Aufheben” and 1 more")
                                   .arg(QString(39, u'x')));
    // B has its own text, so the text of its row counts as another translation here, while A,
    // which uses that text, leaves it out.
    EXPECT_TRUE(flagged.at("B").startsWith(QStringLiteral("also translated as “Rückgängig”, ")));
    EXPECT_TRUE(flagged.at("E").endsWith(QStringLiteral(" and 1 more")));
}

TEST(ConsistencyCheck, RunsInTheScanAndTheEngine)
{
    CheckEngine engine;
    ASSERT_TRUE(engine.check("inconsistent"));
    // Switched on by hand, so the test does not depend on the default.
    engine.setEnabled("inconsistent", true);
    const PhraseSnapshot snapshot = Snapshot({{u"Copy", u"Kopieren", {{"A", nullptr}}},
                                              {u"Copy.", u"Kopieren.", {{"B", nullptr}}},
                                              {u"&Copy", u"Abschreiben", {{"C", nullptr}}}});
    const auto rows = ScanRows(snapshot, engine.enabledChecks(), engine.options);
    // Takes one entry per finding, so the expected {1, 3} also says that each of these rows has
    // just one.
    std::vector<int> flaggedRows;
    for (const RowFindings &row : rows) {
        for (const Finding &f : row.findings) {
            // Other enabled checks may report on these rows too; only this one is of interest.
            if (f.check == QStringLiteral("inconsistent"))
                flaggedRows.push_back(row.row);
        }
    }
    // "Copy." keeps its full stop: a different source.
    EXPECT_EQ(flaggedRows, (std::vector<int>{1, 3}));
}

} // namespace
