#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const QByteArray Sample = CrLfLines({
    "; preamble=not read",
    "[General]",
    "  LangID  =  1031  ",
    "LangName=Deutsch",
    "Hex=0x407",
    "Dollar=$407",
    "Word=true",
    "Empty=   ",
    "Twice=first",
    "Twice=second",
    "Eq=a=b",
    "no equals sign here",
    "",
    ";comment=still a key",
    "[ Menu ]",
    "Open=Öffnen",
    "[menu]",
    "Save=Speichern",
    "[Menu]",
    "Hidden=never reached",
});

} // namespace

TEST(IniFileRead, KeysValuesAndSections)
{
    TestFolder dir;
    const TIniFile32 ini(dir.write("a.ini", Sample));

    struct Case
    {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"General", "LangID", "1031"},          // blanks around "=" and after the value go
        {"general", "LangName", "Deutsch"},     // section case ignored
        {"General", "langname", "default"},     // key case counts
        {"General", "Empty", "default"},        // nothing after "=" reads as the default
        {"General", "Twice", "first"},          // the first of a repeated key
        {"General", "Eq", "a=b"},               // a value may hold "="
        {"General", ";comment", "still a key"}, // no comment syntax
        {"Menu", "Save", "Speichern"},          // "[menu]" is the first exact header
        {"Menu", "Hidden", "default"},          // a later header of the same name is never reached
        {"Menu", "Open", "default"},            // "[ Menu ]" is not found by name
        {" Menu ", "Open", "Öffnen"},
        {"Missing", "Key", "default"},
        {"General", "", "default"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), QByteArray(c.expected))
            << c.section << "/" << c.key;
    }

    EXPECT_EQ(ini.ReadSections(), (QByteArrayList{"General", "Menu", "menu", "Menu"}));
    EXPECT_EQ(ini.ReadSection("General"),
              (QByteArrayList{"LangID", "LangName", "Hex", "Dollar", "Word", "Empty", "Twice",
                              "Twice", "Eq", ";comment"}));
    EXPECT_EQ(ini.ReadSectionValues("menu"), (QByteArrayList{"Save=Speichern"}));
    EXPECT_TRUE(ini.ReadSection("Nowhere").isEmpty());

    // The one-pass reading of a section gives each key of ReadSection the value ReadString
    // reads for it: the first line's for a repeated key, nothing for a blank value.
    for (const QByteArray section : {"General", "menu", " Menu ", "Nowhere"}) {
        const auto pairs = ini.ReadSectionPairs(section);
        const QByteArrayList keys = ini.ReadSection(section);
        ASSERT_EQ(pairs.size(), size_t(keys.size())) << section.constData();
        for (size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].first, keys[qsizetype(i)]);
            EXPECT_EQ(pairs[i].second.toByteArray(),
                      ini.ReadString(section, keys[qsizetype(i)], {}))
                << section.constData() << "/" << keys[qsizetype(i)].constData();
        }
    }
}

TEST(IniFileRead, IntegersAndBooleans)
{
    TestFolder dir;
    const TIniFile32 ini(
        dir.write("a.ini", CrLfLines({"[N]", "dec=1031", "hex=0x407", "HEX=0X407", "dollar=$407",
                                      "x=x407", "neg=-5", "word=true", "one=1", "zero=0", "two=2",
                                      "minus=-1", "big=99999999999", "sp=12 3"})));
    struct Case
    {
        const char *key;
        qint32 expected;
    };
    const Case cases[] = {{"dec", 1031}, {"hex", 1031}, {"HEX", 1031}, {"dollar", 1031},
                          {"x", 1031},   {"neg", -5},   {"word", 77},  {"missing", 77},
                          {"big", 77},   {"sp", 77}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadInteger("N", c.key, 77), c.expected) << c.key;

    EXPECT_TRUE(ini.ReadBool("N", "one", false));
    EXPECT_TRUE(ini.ReadBool("N", "two", false));
    EXPECT_TRUE(ini.ReadBool("N", "minus", false));
    EXPECT_FALSE(ini.ReadBool("N", "zero", true));
    EXPECT_TRUE(ini.ReadBool("N", "word", true));
    EXPECT_FALSE(ini.ReadBool("N", "word", false));
}

TEST(IniFileRead, LineEndsNulAndByteOrderMark)
{
    TestFolder dir;
    const QByteArray variants[] = {"[S]\r\nk=v\r\n", "[S]\nk=v\n", "[S]\rk=v\r", "[S]\r\nk=v"};
    for (const QByteArray &bytes : variants) {
        TIniFile32 ini(dir.write("v.ini", bytes));
        EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
        EXPECT_EQ(ini.Content(), "[S]\r\nk=v\r\n");
    }

    const TIniFile32 nul(dir.write("nul.ini", QByteArray("[S]\r\nk=v\r\n\0[T]\r\nx=y\r\n", 22)));
    EXPECT_TRUE(nul.TruncatedAtNul());
    EXPECT_EQ(nul.ReadSections(), QByteArrayList{"S"});

    const TIniFile32 bom(dir.write("bom.ini", "\xEF\xBB\xBF[S]\r\nk=v\r\n"));
    EXPECT_TRUE(bom.ReadSections().isEmpty());
    EXPECT_EQ(bom.ReadString("S", "k", "d"), "d");
}

// A key's line number counts every line before it: comments, blank lines, repeated headers and
// the lines of blocks no lookup reaches; it follows the document through writes.
TEST(IniFileRead, KeyLineNumbers)
{
    TIniFile32 ini(QStringLiteral("lines.ini"), Sample + "[Mixed]\rA=1\nB=2\r\nC=3");
    struct Case
    {
        const char *section, *key;
        qsizetype line;
    };
    const Case cases[] = {
        {"General", "LangID", 3}, {"General", "Twice", 9}, {"General", ";comment", 14},
        {"Menu", "Save", 18},     {"Menu", "Hidden", 0},   {"General", "Missing", 0},
        {"Nowhere", "Open", 0},   {"Mixed", "C", 24},
    };
    for (const Case &c : cases) {
        const TIniFile32::KeyLine found = ini.FindKey(c.section, c.key);
        EXPECT_EQ(found.number, c.line) << c.section << ":" << c.key;
        if (c.line > 0) {
            EXPECT_TRUE(found.text.contains(c.key)) << c.key;
        }
    }
    // Each pair its own line, a repeated key's second line too.
    std::vector<qsizetype> lines;
    EXPECT_EQ(ini.ReadSectionPairs("General", &lines).size(), 10u);
    EXPECT_EQ(lines, (std::vector<qsizetype>{3, 4, 5, 6, 7, 8, 9, 10, 11, 14}));

    // Inside a batch that is never committed: nothing reaches the disk.
    TIniFile32::WriteBatch batch(ini);
    ini.DeleteKey("General", "Hex");
    EXPECT_EQ(ini.FindKey("Menu", "Save").number, 17);
    ini.WriteString("General", "New", "x"); // appended to the block of [General]
    EXPECT_EQ(ini.FindKey("General", "New").number, 14);
    EXPECT_EQ(ini.FindKey("Menu", "Save").number, 18);
}

TEST(IniFileWrite, PlacesLinesByteForByte)
{
    TestFolder dir;
    const QString path =
        dir.write("w.ini", CrLfLines({"top", "[A]", "k = old ", "", "[B]", "x=1"}));
    TIniFile32 ini(path);

    ini.WriteString("A", "k", "new"); // keeps its place, loses its blanks
    EXPECT_EQ(dir.read("w.ini"), CrLfLines({"top", "[A]", "k=new", "", "[B]", "x=1"}));

    ini.WriteString("a", "added", "v"); // just before the next header, after the blank line
    EXPECT_EQ(dir.read("w.ini"), CrLfLines({"top", "[A]", "k=new", "", "added=v", "[B]", "x=1"}));

    ini.WriteString("C", "c", "3");      // new section at the end after an empty line
    ini.WriteString("D", "", "ignored"); // empty key: header only, still written
    EXPECT_EQ(dir.read("w.ini"), CrLfLines({"top", "[A]", "k=new", "", "added=v", "[B]", "x=1", "",
                                            "[C]", "c=3", "", "[D]"}));

    ini.WriteInteger("B", "n", -42);
    ini.WriteBool("B", "f", true);
    EXPECT_EQ(TIniFile32(path).ReadString("B", "n", ""), "-42");
    EXPECT_EQ(TIniFile32(path).ReadString("B", "f", ""), "1");

    ini.DeleteKey("A", "k");
    ini.EraseSection("C");
    EXPECT_EQ(dir.read("w.ini"), CrLfLines({"top", "[A]", "", "added=v", "[B]", "x=1", "", "n=-42",
                                            "f=1", "", "[D]"}));
}

TEST(IniFileWrite, NewFileStartsWithEmptyLine)
{
    TestFolder dir;
    TIniFile32 ini(dir.path("new.ini"));
    EXPECT_FALSE(QFile::exists(dir.path("new.ini"))); // nothing created by reading
    ini.WriteString("General", "LangID", "1033");
    EXPECT_EQ(dir.read("new.ini"), CrLfLines({"", "[General]", "LangID=1033"}));
}

// A batch writes the file once, with the bytes the single writes would have left.
TEST(IniFileWrite, BatchEqualsSingleWrites)
{
    TestFolder dir;
    const QByteArray original = CrLfLines({"[General]", "LangID=1", "[S]", "a=1", "[T]", "b=2"});
    const QString single = dir.write("single.ini", original);
    const QString batched = dir.write("batched.ini", original);

    auto writeAll = [](TIniFile32 &ini) {
        ini.WriteString("General", "Glossmith", "1.3");
        ini.WriteString("S", "a", "x");
        ini.WriteString("S", "new", "y");
        ini.WriteString("U", "k", "z");
        ini.WriteString("t", "b", "w");
    };
    TIniFile32 one(single);
    writeAll(one);

    TIniFile32 two(batched);
    {
        TIniFile32::WriteBatch batch(two);
        writeAll(two);
        EXPECT_EQ(ReadFileBytes(batched), original); // nothing written yet
        batch.commit();
    }
    EXPECT_EQ(ReadFileBytes(batched), ReadFileBytes(single));

    // Without commit nothing reaches the file.
    {
        TIniFile32::WriteBatch batch(two);
        two.WriteString("S", "a", "dropped");
    }
    EXPECT_EQ(ReadFileBytes(batched), ReadFileBytes(single));
}

// Failed writes name the file and change nothing on disk.
TEST(IniFileWrite, FailuresNameTheFileAndKeepIt)
{
    TestFolder dir;
    const QByteArray original = CrLfLines({"[S]", "k=v"});

    const QString readOnly = dir.write("ro.ini", original);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString missingFolder = dir.path("nowhere/x.ini");
    const QString nulFile = dir.write("utf16.ini", QByteArray("[\0S\0]\0", 6));

    for (const QString &path : {readOnly, missingFolder, nulFile}) {
        const QByteArray before = ReadFileBytes(path);
        TIniFile32 ini(path);
        try {
            ini.WriteString("S", "k", "changed");
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        EXPECT_EQ(ReadFileBytes(path), before) << path.toStdString();
    }
    EXPECT_FALSE(QDir(dir.path("nowhere")).exists());
    EXPECT_EQ(QDir(dir.root()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temp files
}

TEST(IniFileWrite, KeepsPermissionBits)
{
    TestFolder dir;
    const QString path = dir.write("p.ini", CrLfLines({"[S]", "k=v"}));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    TIniFile32(path).WriteString("S", "k", "w");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A written line that reads as a header starts a section for every later lookup, in a batch
// as in single writes that each read the file anew.
TEST(IniFileWrite, LineReadingAsHeaderStartsASection)
{
    TestFolder dir;
    const QByteArray original = CrLfLines({"[S]", "a=1", "[T]", "b=2"});
    const QString single = dir.write("single.ini", original);
    const QString batched = dir.write("batched.ini", original);
    const auto writes = [](TIniFile32 &ini, int step) {
        switch (step) {
        case 0:
            ini.WriteString("S", "[Menu", "File]");
            break;
        case 1:
            ini.WriteString("S", "c", "3");
            break;
        case 2:
            ini.WriteString("Menu=File", "d", "4");
            break;
        default:
            ini.WriteString("S", "a", "x");
            break;
        }
    };
    for (int step = 0; step < 4; ++step) {
        TIniFile32 fresh(single);
        writes(fresh, step);
    }
    TIniFile32 store(batched);
    TIniFile32::WriteBatch batch(store);
    for (int step = 0; step < 4; ++step)
        writes(store, step);
    batch.commit();
    EXPECT_EQ(ReadFileBytes(batched), ReadFileBytes(single));
    EXPECT_EQ(ReadFileBytes(batched),
              CrLfLines({"[S]", "a=x", "c=3", "[Menu=File]", "d=4", "[T]", "b=2"}));
}

// Files that are no regular files are named before anything is read from them.
TEST(IniFileRead, PipeIsRefusedWithoutBlocking)
{
    TestFolder dir;
    const QString fifo = dir.path("pipe.lng");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        TIniFile32 store(fifo);
        ADD_FAILURE() << "a pipe was read";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(fifo)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("not a regular file")) << e.message().toStdString();
    }
}

// A save by root keeps the file its owner's, as it keeps the mode.
TEST(IniFileWrite, KeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    TestFolder dir;
    const QString path = dir.write("o.ini", CrLfLines({"[S]", "k=v"}));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4321, 4322), 0);
    TIniFile32(path).WriteString("S", "k", "w");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A full disk is named as such, and the file stays as it was.
TEST(IniFileWrite, FullDiskIsNamed)
{
    TestFolder dir;
    const QString mount = dir.path("small");
    QDir().mkpath(mount);
    const QByteArray where = QFile::encodeName(mount);
    if (::geteuid() != 0 ||
        ::system(("mount -t tmpfs -o size=64k tmpfs '" + where + "' 2>/dev/null").constData()) != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const QString path = mount + "/full.lng";
    const QByteArray original = CrLfLines({"[S]", "k=v"});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    TIniFile32 store(path);
    try {
        store.WriteString("S", "k", QByteArray(200 * 1024, 'x'));
        ADD_FAILURE() << "no error on a full disk";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("disk is full")) << e.message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(QDir(mount).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    (void)!::system(("umount '" + where + "'").constData());
}

namespace {

// Everything a reader asks of a store, section by section: each key's value, its line number
// and the line FindKey gives.
QByteArrayList Reading(const TIniFile32 &store)
{
    QByteArrayList out;
    for (const QByteArray &section : store.ReadSections()) {
        std::vector<qsizetype> numbers;
        const auto pairs = store.ReadSectionPairs(section, &numbers);
        for (size_t i = 0; i < pairs.size(); ++i) {
            const QByteArray key = pairs[i].first.toByteArray();
            const TIniFile32::KeyLine line = store.FindKey(section, key);
            out.append(section + '|' + key + '=' + pairs[i].second.toByteArray() + '|' +
                       QByteArray::number(numbers[i]) + '|' + QByteArray::number(line.number) +
                       '|' + line.text.toByteArray() + '|' +
                       store.ValueView(section, key).toByteArray());
        }
    }
    return out;
}

} // namespace

// Lines written since the read sit among the lines read: each reads back, in the store and in
// a fresh read of the file, wherever it went and however often it was written.
TEST(IniFileWrite, WrittenLinesAmongReadOnes)
{
    struct Step
    {
        char op; // 'w' write, 'd' delete the key, 'e' erase the section
        const char *section;
        const char *key;
        const char *value;
    };
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        QByteArray expected;
    } cases[] = {
        {"a read line rewritten twice",
         {{'w', "S", "a", "much longer than before"}, {'w', "S", "a", "x"}},
         CrLfLines({"[S]", "a=x", "b=2", "[T]", "c=3"})},
        {"a new key rewritten, keys around it read",
         {{'w', "S", "n", "1"}, {'w', "T", "c", "33"}, {'w', "S", "n", "22"}},
         CrLfLines({"[S]", "a=1", "b=2", "n=22", "[T]", "c=33"})},
        {"a new section and its keys",
         {{'w', "N", "k", "1"}, {'w', "N", "j", "2"}, {'w', "n", "k", "3"}},
         CrLfLines({"[S]", "a=1", "b=2", "[T]", "c=3", "", "[N]", "k=3", "j=2"})},
        {"a written key deleted and written again",
         {{'w', "S", "n", "1"}, {'d', "S", "n", ""}, {'d', "S", "a", ""}, {'w', "S", "n", "2"}},
         CrLfLines({"[S]", "b=2", "n=2", "[T]", "c=3"})},
        {"a section of written lines erased and made again",
         {{'w', "T", "d", "4"}, {'e', "T", "", ""}, {'w', "T", "d", "5"}},
         CrLfLines({"[S]", "a=1", "b=2", "", "", "[T]", "d=5"})},
        {"a written header and writes on both sides of it",
         {{'w', "S", "[H", "I]"}, {'w', "S", "b", "20"}, {'w', "H=I", "k", "1"}},
         CrLfLines({"[S]", "a=1", "b=20", "[H=I]", "k=1", "[T]", "c=3"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder dir;
        const QString path = dir.write("m.ini", CrLfLines({"[S]", "a=1", "b=2", "[T]", "c=3"}));
        TIniFile32 store(path);
        for (const Step &step : c.steps) {
            if (step.op == 'w')
                store.WriteString(step.section, step.key, step.value);
            else if (step.op == 'd')
                store.DeleteKey(step.section, step.key);
            else
                store.EraseSection(step.section);
        }
        EXPECT_EQ(store.Content(), c.expected);
        EXPECT_EQ(ReadFileBytes(path), c.expected);
        EXPECT_EQ(Reading(store), Reading(TIniFile32(path)));
    }
}

// Values rewritten many times, some copied from the store's own lines: the bytes of the lines
// that are gone are let go, and every line that stays keeps its text.
TEST(IniFileWrite, ManyRewritesKeepEveryLine)
{
    TestFolder dir;
    const QString path = dir.write("r.ini", CrLfLines({"[S]", "a=1", "b=2", "[T]", "c=3"}));
    TIniFile32 store(path);
    store.WriteString("T", "kept", "written once, before all the rewrites");
    {
        TIniFile32::WriteBatch batch(store);
        for (char round = 'A'; round <= 'Z'; ++round) {
            store.WriteString("S", "a", QByteArray(64 * 1024, round));
            // The values are views into the store's own lines.
            const QByteArrayView a = store.ValueView("S", "a");
            store.WriteString("S", "b", QByteArray::fromRawData(a.data(), a.size()));
            const QByteArrayView b = store.ValueView("S", "b");
            store.WriteString("T", "c", QByteArray::fromRawData(b.data(), b.size()));
        }
        batch.commit();
    }
    const QByteArray last(64 * 1024, 'Z');
    const QByteArray expected = "[S]\r\na=" + last + "\r\nb=" + last + "\r\n[T]\r\nc=" + last +
                                "\r\nkept=written once, before all the rewrites\r\n";
    EXPECT_EQ(store.Content(), expected);
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(Reading(store), Reading(TIniFile32(path)));
}
