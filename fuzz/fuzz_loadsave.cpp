// Loading and saving an arbitrary pair of language files: no crash, the editing state's
// invariants after every load, and a save that writes every key of the index so that it
// reads back, or fails with the file's name and leaves the file as it was.
#include "fuzzsupport.h"
#include "headlesstoolkit.h"

#include "core/document/ownvalues.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"

#include <QSet>

namespace {

void CheckInvariants(const EditorSession &state)
{
    const PhraseTable &table = state.doc().PhraseTable();
    FUZZ_CHECK(table.phraseCount() >= 1);
    QSet<QString> sources;
    int empty = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        FUZZ_CHECK(!table.source(row).isEmpty());
        FUZZ_CHECK(!sources.contains(table.source(row)));
        sources.insert(table.source(row));
        empty += table.target(row).isEmpty() ? 1 : 0;
    }
    FUZZ_CHECK(state.doc().UntranslatedCount() == empty);
    for (const PhraseKey &entry : state.doc().PhraseKeyIndex())
        FUZZ_CHECK(entry.phrase >= 0 && entry.phrase < table.phraseCount());
    FUZZ_CHECK(state.CurrentRow == 1);
    FUZZ_CHECK(!state.TargetModified);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0: options; bytes 1-2: length of the source part; then source, then target.
    const uint8_t options = data[0];
    const size_t sourceLength = std::min<size_t>(size - 3, size_t(data[1]) | size_t(data[2]) << 8);
    const QByteArray sourceBytes(reinterpret_cast<const char *>(data + 3), qsizetype(sourceLength));
    const QByteArray targetBytes(reinterpret_cast<const char *>(data + 3 + sourceLength),
                                 qsizetype(size - 3 - sourceLength));
    const bool newTarget = options & 1;
    const QString sourcePath = WriteFuzzFile(QStringLiteral("Source.lng"), sourceBytes);
    const QString targetPath = FuzzFolder() + QStringLiteral("Target.lng");
    QFile::remove(targetPath);
    if (!newTarget)
        WriteFuzzFile(QStringLiteral("Target.lng"), targetBytes);

    EditorSession state;
    state.doc().setTargetLanguage(1033, QStringLiteral("English"));
    HeadlessToolkit toolkit(state, (options & 2) ? MessageBox::Yes : MessageBox::No);
    toolkit.englishName = QStringLiteral("English");
    bool loaded = false;
    try {
        loaded = LoadLanguageFiles(state, toolkit, sourcePath, newTarget ? QString() : targetPath);
    } catch (const FileError &error) {
        FUZZ_CHECK(error.message().contains(sourcePath) || error.message().contains(targetPath));
    }
    FUZZ_CHECK(toolkit.busyDepth == 0);
    if (!loaded) {
        FUZZ_CHECK(state.doc().PhraseTable().phraseCount() == 0 &&
                   state.doc().PhraseKeyIndex().empty());
        FUZZ_CHECK(state.CurrentRow == -1);
        return 0;
    }
    CheckInvariants(state);

    // Type a translation for row 1 when asked to, then save.
    if (options & 4)
        toolkit.type(DecodeUtf8(targetBytes.left(8)).replace(QChar(0), QLatin1Char('z')) +
                     QStringLiteral("=x\r\ny"));
    state.doc().setTargetFileName(newTarget ? QString() : targetPath);
    toolkit.savePath = targetPath;
    const QByteArray before = ReadFuzzFile(targetPath);
    const bool saved = SaveTargetLanguage(state, toolkit, false);
    FUZZ_CHECK(toolkit.busyDepth == 0);
    if (!saved) {
        FUZZ_CHECK(toolkit.errors.size() == 1 && toolkit.errors[0].contains(targetPath));
        FUZZ_CHECK(ReadFuzzFile(targetPath) == before);
        FUZZ_CHECK(before.contains('\0'));
        return 0;
    }
    FUZZ_CHECK(toolkit.errors.isEmpty() && !state.TargetModified);

    // Every key of the index reads back as its row's text (keys left alone excepted).
    const TIniFile32 written(targetPath);
    FUZZ_CHECK(!written.TruncatedAtNul());
    for (size_t i = 0; i < state.doc().PhraseKeyIndex().size(); ++i) {
        const PhraseKey &entry = state.doc().PhraseKeyIndex()[i];
        const QString &text = state.doc().PhraseTable().target(entry.phrase + 1);
        if (text.isEmpty() && state.doc().MalformedTargetKeys().contains(int(i)))
            continue;
        // A key with a translation of its own keeps it while its row has its text at load.
        const QByteArray *own = KeptOwnValue(state.doc(), int(i));
        const QByteArray value = own ? *own : EncodeUtf8(text);
        const QByteArray key = entry.key.toByteArray();
        if (TIniFile32::IsSection(key + '=' + value))
            continue; // such a line reads as a header; see the README
        const QByteArray readBack = written.ReadString(entry.section, key, {});
        if (readBack != TIniFile32::Trim(value))
            std::fprintf(stderr, "[%s] %s: wrote \"%s\", read \"%s\"\n", entry.section.constData(),
                         key.constData(), value.constData(), readBack.constData());
        // A value keeps no blanks at its ends: the format trims them (see the README).
        FUZZ_CHECK(readBack == TIniFile32::Trim(value));
    }

    // Loading the saved pair again gives the same table.
    EditorSession again;
    HeadlessToolkit toolkit2(again, MessageBox::Yes);
    FUZZ_CHECK(LoadLanguageFiles(again, toolkit2, sourcePath, targetPath));
    CheckInvariants(again);
    FUZZ_CHECK(again.doc().PhraseTable().phraseCount() == state.doc().PhraseTable().phraseCount());
    return 0;
}
