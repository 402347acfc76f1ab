// The recovery journal's reader over any bytes: it never crashes; it either refuses the
// journal with an error naming the file, or every record it accepts is one the editor can
// have written (a row inside the table, well-formed UTF-8, no raw line break), and replaying
// them changes exactly those rows, to the last text each was given.
#include "fuzzsupport.h"
#include "headlesstoolkit.h"

#include "core/editor/editorsession.h"
#include "core/editor/rowtexts.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/utf8.h"
#include "core/safety/journalformat.h"

#include <QHash>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("/recovery/fuzz.journal");
    JournalContents contents;
    try {
        contents = ParseJournal(bytes, name);
    } catch (const FileError &error) {
        FUZZ_CHECK(error.message().contains(name));
        return 0;
    }
    FUZZ_CHECK(contents.wholeBytes <= bytes.size());
    const int rows = contents.base.rows;
    QHash<int, QString> last;
    for (const RowText &change : contents.changes) {
        FUZZ_CHECK(change.row >= 1 && change.row < rows);
        FUZZ_CHECK(!change.text.contains(QLatin1Char('\r')) &&
                   !change.text.contains(QLatin1Char('\n')));
        FUZZ_CHECK(DecodeUtf8(EncodeUtf8(change.text)) == change.text);
        FUZZ_CHECK(IsWellFormedUtf8(EncodeUtf8(change.text)));
        last.insert(change.row, change.text);
    }
    // Written again, the records read back alike.
    QByteArray again = JournalHeader(contents.base);
    for (const RowText &change : contents.changes)
        again += JournalRecord(contents.lastChange.toMSecsSinceEpoch(), change.row, change.text);
    const JournalContents reread = ParseJournal(again, name);
    FUZZ_CHECK(reread.base == contents.base);
    FUZZ_CHECK(reread.changes.size() == contents.changes.size());

    // The replay over a table of that many rows (kept small: a row count is cheap to forge).
    if (rows > 4096)
        return 0;
    EditorSession state;
    PairContents pair;
    pair.table.setHeader(QStringLiteral("English"), QStringLiteral("Deutsch"));
    for (int row = 1; row < rows; ++row)
        pair.table.appendPhrase(QStringLiteral("s%1").arg(row), QStringLiteral("t"));
    state.doc().take(std::move(pair));
    HeadlessToolkit toolkit(state, MessageBox::Yes);
    SetRowTexts(state, toolkit, contents.changes);
    for (int row = 1; row < state.doc().PhraseTable().rowCount(); ++row)
        FUZZ_CHECK(state.doc().PhraseTable().target(row) == last.value(row, QStringLiteral("t")));
    return 0;
}
