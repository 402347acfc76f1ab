// The key-level merge of the file as read (base), the file on disk (theirs) and what the
// editor would write (ours), checked byte for byte on small files.
#include "testfiles.h"

#include "core/langfiles/inifile.h"
#include "core/langfiles/keymerge.h"

#include <gtest/gtest.h>

namespace {

// A table of small language files drives one parameterised test. For each row, CompareKeys finds
// the keys that differ between the three texts, and its result is checked as a list of short
// strings, order included. The row's choice of side is then set on those same changes, and
// ApplyMerge plays them into a store that holds the disk text. The store's whole content is
// compared at the end, so a misplaced line or a wrong line end fails as much as a wrong value.
struct MergeCase
{
    // Also becomes the last part of the gtest test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char *name;
    QByteArray base;
    QByteArray theirs;
    QByteArray ours;
    // Decides only where both sides changed a key: OnlyTheyChanged has false here and still
    // expects the disk's "Open=Aufmachen".
    bool takeTheirsWhereBoth;
    QStringList listed; // "section:key kind"
    // Lines follow the layout of theirs, not of ours, because the merge edits the disk text.
    QByteArray merged;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MergeCase.
void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

QString Listed(const KeyChange &change)
{
    // Indexed by the numeric value of the change's kind, so the order must match the enumerators:
    // 0 theirs, 1 ours, 2 both.
    static const char *const Kinds[] = {"theirs", "ours", "both"};
    return QString::fromUtf8(change.section + ':' + change.key + ' ') +
           QLatin1String(Kinds[change.kind]);
}

// Must stay above Cases, whose rows copy it during static initialisation, which runs in order of
// definition.
const QByteArray Base = CrLfLines(
    {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Speichern", "Quit=Beenden"});

// In TheyDeletedAKeyWeChanged the disk lacks Save while ours turns "Speichern" into "Sichern", so
// the kind is both. With ours kept, the key is written anew at the end of [Menu], after Quit,
// instead of at its old place.
const MergeCase Cases[] = {
    {"OnlyTheyChanged",
     Base,
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Aufmachen", "Save=Speichern",
                "Quit=Beenden"}),
     Base,
     false,
     {"Menu:Open theirs"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Aufmachen", "Save=Speichern",
                "Quit=Beenden"})},
    {"OnlyWeChanged",
     Base,
     Base,
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     false,
     {"Menu:Save ours"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern",
                "Quit=Beenden"})},
    {"EachChangedOtherKeys",
     Base,
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Aufmachen", "Save=Speichern",
                "Quit=Beenden"}),
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Speichern",
                "Quit=Schließen"}),
     false,
     {"Menu:Open theirs", "Menu:Quit ours"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Aufmachen", "Save=Speichern",
                "Quit=Schließen"})},
    {"BothChangedOursByDefault",
     Base,
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Ablegen", "Quit=Beenden"}),
     false,
     {"Menu:Save both"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Ablegen",
                "Quit=Beenden"})},
    {"BothChangedTheirsChosen",
     Base,
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Ablegen", "Quit=Beenden"}),
     true,
     {"Menu:Save both"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern",
                "Quit=Beenden"})},
    {"BothToTheSameValueIsNoChange",
     Base,
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     false,
     {},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern",
                "Quit=Beenden"})},
    {"TheyDeletedAKeyWeKept",
     Base,
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Quit=Beenden"}),
     Base,
     false,
     {"Menu:Save theirs"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Quit=Beenden"})},
    {"TheyDeletedAKeyWeChanged",
     Base,
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Quit=Beenden"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     false,
     {"Menu:Save both"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Quit=Beenden",
                "Save=Sichern"})},
    {"NewSectionOnDisk",
     Base,
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Speichern",
                "Quit=Beenden", "", "[Help]", "About=Über"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     false,
     {"Menu:Save ours", "Help:About theirs"},
     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern",
                "Quit=Beenden", "", "[Help]", "About=Über"})},
    {"AnEmptyValueMeansNoKey",
     CrLfLines({"[Menu]", "Open=Öffnen"}),
     CrLfLines({"[Menu]", "Open=Öffnen", "Save=Speichern"}),
     CrLfLines({"[Menu]", "Open=Öffnen", "Save="}),
     false,
     {"Menu:Save theirs"},
     CrLfLines({"[Menu]", "Open=Öffnen", "Save=Speichern"})},
    // A file that lost [General] gets ours back, also where neither side changed a key.
    {"TheyLostGeneral",
     Base,
     CrLfLines({"[Menu]", "Open=Aufmachen", "Save=Speichern", "Quit=Beenden"}),
     CrLfLines(
         {"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Sichern", "Quit=Beenden"}),
     false,
     {"General:LangID ours", "Menu:Open theirs", "Menu:Save ours"},
     CrLfLines({"[Menu]", "Open=Aufmachen", "Save=Sichern", "Quit=Beenden", "", "[General]",
                "LangID=1031"})},
};

class Merge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(Merge, KeepsBothSidesByteForByte)
{
    const MergeCase &c = GetParam();
    std::vector<KeyChange> changes = CompareKeys(c.base, c.theirs, c.ours);
    QStringList listed;
    for (KeyChange &change : changes) {
        listed << Listed(change);
        // Set through the reference, so the choice reaches ApplyMerge in the same vector.
        change.takeTheirs = c.takeTheirsWhereBoth;
    }
    // A wrong list does not stop the test, so the merged bytes are still reported.
    EXPECT_EQ(listed, c.listed);

    TIniFile32 store(QStringLiteral("unused"), c.theirs);
    // Has to be open before ApplyMerge runs, since a write outside a batch goes straight to the
    // store's file, here one called "unused".
    TIniFile32::WriteBatch batch(store); // never committed: nothing is written
    ApplyMerge(store, changes);
    // Content already shows the edits of an open batch, so no commit is needed to check them.
    EXPECT_EQ(store.Content(), c.merged);
}

// The generator names each test after its row instead of its index, as in
// Table/Merge.KeepsBothSidesByteForByte/OnlyWeChanged.
INSTANTIATE_TEST_SUITE_P(Table, Merge, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
