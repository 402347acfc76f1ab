// Bad input, one row per kind of file: each is opened as the source and as the target, and
// the target is saved. Every failure must name the file, and no byte of any file may be lost.
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QByteArray GoodSource = CrLfLines({"[General]", "LangID=1031", "LangName=Deutsch", "",
                                         "[Menu]", "File=Datei", "Edit=Bearbeiten", "Quit=Ende"});
const QByteArray GoodTarget = CrLfLines({"[General]", "LangID=1033", "LangName=English", "",
                                         "[Menu]", "File=File", "Edit=Edit", "Quit=Exit"});

QByteArray Utf16(const QByteArray &utf8, bool bom)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray Binary()
{
    QRandomGenerator random(42);
    QByteArray bytes(4096, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// What a row expects. Phrase counts are the rows of the table after a successful load; -1
// means the load throws a FileError that names the file.
struct Row
{
    const char *name;
    // Makes the file (or folder, link, ...) at `path` inside `folder`.
    std::function<void(const TestFolder &folder, const QString &path)> make;
    int asSource; // phrases when loaded as source, or -1
    int asTarget; // untranslated phrases when loaded as target (3 phrases), or -1
    bool saves;   // the save writes the file; otherwise it shows an error naming it
    // Run between load and save (a file changed on disk); may be empty.
    std::function<void(const QString &path)> beforeSave = {};

    // The row name, not the bytes, in test names and messages.
    void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }
};

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

auto FileOf(QByteArray bytes)
{
    return [bytes](const TestFolder &, const QString &path) { WriteBytes(path, bytes); };
}

const QByteArray FiftyMegabyteLine = QByteArray("Note=") + QByteArray(50 << 20, 'x');

const Row Matrix[] = {
    {"Utf16WithBom", FileOf(Utf16(GoodTarget, true)), -1, 3, false},
    {"Utf16WithoutBom", FileOf(Utf16(GoodTarget, false)), -1, 3, false},
    // The first line is no header, so [General] is not seen; the phrases still are.
    {"Utf8Bom", FileOf("\xef\xbb\xbf" + GoodTarget), 3, 0, true},
    {"MalformedUtf8InKey", FileOf(GoodTarget + CrLfLines({"F\xffile=Fi\xc3\xa9"})), 4, 0, true},
    {"MalformedUtf8InValue", FileOf(CrLfLines({"[Menu]", "File=Fi\xffle", "Edit=Edit"})), 1, 2,
     true},
    {"MalformedUtf8InLangName",
     FileOf(CrLfLines(
         {"[General]", "LangName=Engl\xe9sh", "[Menu]", "File=File", "Edit=Edit", "Quit=Exit"})),
     3, 0, true},
    {"NulByte",
     FileOf(CrLfLines({"[Menu]", "File=File", "Edit=Ed"}) + QByteArray("\0it", 3) +
            CrLfLines({"", "Quit=Exit"})),
     2, 1, false},
    {"CrOnlyLineEnds", FileOf(QByteArray(GoodTarget).replace("\r\n", "\r")), 3, 0, true},
    {"FiftyMegabyteLine", FileOf(FiftyMegabyteLine), -1, 3, true},
    {"BinaryFile", FileOf(Binary()), -1, 3, false},
    {"EmptyFile", FileOf(QByteArray()), -1, 3, true},
    {"OnlyGeneral", FileOf(CrLfLines({"[General]"})), -1, 3, true},
    {"MissingFile", [](const TestFolder &, const QString &) {}, -1, 3, true},
    {"ReadOnlyFile",
     [](const TestFolder &, const QString &path) {
         WriteBytes(path, GoodTarget);
         QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
     },
     3, 0, false},
    {"FolderNamedLng", [](const TestFolder &, const QString &path) { QDir().mkpath(path); }, -1, -1,
     false},
    {"LinkToMissingFile",
     [](const TestFolder &folder, const QString &path) {
         QFile::link(folder.path("Nowhere.lng"), path);
     },
     -1, 3, true},
    {"FolderWithoutWritePermission",
     [](const TestFolder &folder, const QString &path) {
         WriteBytes(path, GoodTarget);
         QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::ExeOwner);
     },
     3, 0, false},
    {"ChangedBetweenLoadAndSave", FileOf(GoodTarget), 3, 0, true,
     [](const QString &path) {
         WriteBytes(path, GoodTarget + CrLfLines({"", "[Added]", "ByOther=1"}));
     }},
};

class BadInput : public ::testing::TestWithParam<Row>
{
protected:
    void TearDown() override
    {
        // Let the folder be removed again.
        QFile::setPermissions(folder.root(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    TestFolder folder;
    const QString path = folder.path(QStringLiteral("x.lng"));
};

// Every line of `before` is still in `after`, except lines of the keys the save wrote.
void ExpectNoLineLost(const QByteArray &before, const QByteArray &after, const EditorSession &state)
{
    QSet<QByteArray> written = {"Glossmith", "Tellora", "LangName", "LangID"};
    for (const PhraseKey &entry : state.doc().PhraseKeyIndex())
        written.insert(entry.key.toByteArray());
    QSet<QByteArray> kept;
    for (const QByteArray &line : after.split('\n'))
        kept.insert(line.endsWith('\r') ? line.chopped(1) : line);
    QByteArray text = before;
    text.replace("\r\n", "\n").replace('\r', '\n');
    for (const QByteArray &line : text.split('\n')) {
        if (!written.contains(TIniFile32::GetName(line))) {
            EXPECT_TRUE(kept.contains(line)) << "lost line: " << line.left(80).toStdString();
        }
    }
}

} // namespace

TEST_P(BadInput, AsSource)
{
    const Row &row = GetParam();
    row.make(folder, path);
    const QString target = folder.write(QStringLiteral("English.lng"), GoodTarget);
    const QByteArray before = ReadFileBytes(path);

    EditorSession state;
    FakeToolkit toolkit(state);
    if (row.asSource < 0) {
        try {
            LoadLanguageFiles(state, toolkit, path, target);
            ADD_FAILURE() << "loaded";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        EXPECT_EQ(state.doc().PhraseTable().phraseCount(), 0);
        EXPECT_EQ(state.CurrentRow, -1);
    } else {
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, path, target));
        EXPECT_EQ(state.doc().PhraseTable().phraseCount(), row.asSource);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_P(BadInput, AsTargetThenSave)
{
    const Row &row = GetParam();
    row.make(folder, path);
    const QString source = folder.write(QStringLiteral("German.lng"), GoodSource);

    EditorSession state;
    state.doc().setTargetLanguage(1033, QStringLiteral("English"));
    FakeToolkit toolkit(state);
    if (row.asTarget < 0) {
        try {
            LoadLanguageFiles(state, toolkit, source, path);
            ADD_FAILURE() << "loaded";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        // Save into it all the same, as Save As onto that name would.
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, QString()));
    } else {
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, path));
        EXPECT_EQ(state.doc().UntranslatedCount(), row.asTarget);
    }
    state.doc().setTargetFileName(path);
    toolkit.type(QStringLiteral("Datei = File"));
    if (row.beforeSave)
        row.beforeSave(path);
    const QByteArray before = ReadFileBytes(path);

    const bool saved = SaveTargetLanguage(state, toolkit, false);
    const QByteArray after = ReadFileBytes(path);
    if (row.saves) {
        ASSERT_TRUE(saved) << toolkit.errors.join('\n').toStdString();
        EXPECT_FALSE(state.TargetModified);
        const TIniFile32 store(path);
        EXPECT_EQ(store.ReadString("Menu", "File", {}), "Datei \\~ File");
        ExpectNoLineLost(before, after, state);
        // A name that could not be decoded is kept as it was, not emptied.
        const TIniFile32 old(QStringLiteral("old"), before);
        if (!IsWellFormedUtf8(old.ReadString("General", "LangName", {}))) {
            EXPECT_EQ(store.ReadString("General", "LangName", {}),
                      old.ReadString("General", "LangName", {}));
        }
    } else {
        EXPECT_FALSE(saved);
        ASSERT_EQ(toolkit.errors.size(), 1);
        EXPECT_TRUE(toolkit.errors[0].contains(path)) << toolkit.errors[0].toStdString();
        EXPECT_TRUE(state.TargetModified);
        EXPECT_EQ(after, before);
    }
    // Nothing but the files the row made is left in the folder.
    const QStringList names = QDir(folder.root()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        EXPECT_FALSE(name.contains(QStringLiteral(".glossmith-save-"))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Matrix, BadInput, ::testing::ValuesIn(Matrix),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             return std::string(info.param.name);
                         });

// Found by fuzz_utf8 and fuzz_loadsave: an overlong form (C0 8A for a line feed) decoded to a
// control character, which the save then wrote as a raw byte, splitting the line or cutting
// the file at a NUL. Overlong forms are malformed, so the value stays in the file untouched.
TEST(FuzzFindings, OverlongUtf8IsMalformed)
{
    for (const QByteArray &bytes :
         {QByteArray("\xc0\x80", 2), QByteArray("a\xc0\x8a"), QByteArray("\xc1\xbf"),
          QByteArray("\xe0\x80\x8d"), QByteArray("\xe0\x9f\xbf")})
        EXPECT_TRUE(DecodeUtf8(bytes).isEmpty()) << bytes.toHex().toStdString();
    EXPECT_EQ(DecodeUtf8("\xc2\x80\xe0\xa0\x80"), QString(QChar(0x80)) + QChar(0x800));

    TestFolder folder;
    const QString source = folder.write(QStringLiteral("German.lng"), GoodSource);
    const QByteArray line = "Edit=Ed\xc0\x8a[Injected]";
    const QString target = folder.write(QStringLiteral("English.lng"),
                                        CrLfLines({"[Menu]", "File=File", line.constData()}));
    EditorSession state;
    FakeToolkit toolkit(state);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, target));
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    state.doc().setTargetFileName(target);
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    const QByteArray saved = ReadFileBytes(target);
    EXPECT_TRUE(saved.contains(line + "\r\n")) << saved.toStdString();
    EXPECT_EQ(TIniFile32(target).ReadSections(), (QByteArrayList{"Menu", "General"}));
}
