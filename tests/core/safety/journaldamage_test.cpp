// A damaged journal is never applied wrongly: every single-bit flip of a real journal, and
// records with a right checksum that the editor cannot have written, are set aside with a
// message naming the file, or (a flip of the last line end) lose only that last record.
#include "journalfixture.h"

#include "core/langfiles/fileerror.h"
#include "core/safety/journalformat.h"

#include <QFile>

namespace {

using Rows = std::vector<QString>;

Rows TableRows(const EditorSession &state)
{
    Rows rows;
    for (int row = 1; row < state.doc().PhraseTable().rowCount(); ++row)
        rows.push_back(state.doc().PhraseTable().target(row));
    return rows;
}

// The journal an editor killed after `work` left, alone in its folder.
QString KilledEditorsJournal(const Pair &pair, const std::function<void(Editor &)> &work)
{
    EditAndKill(pair.dir, work);
    const QStringList files =
        RecoveryJournal::JournalsFor(pair.dir.path("Deutsch.lng"), pair.dir.path("journals"));
    EXPECT_EQ(files.size(), 1);
    return files.value(0);
}

// Puts `bytes` in place of the journals of the pair.
void PutJournal(const Pair &pair, const QString &file, const QByteArray &bytes)
{
    QDir journals(pair.dir.path("journals"));
    journals.removeRecursively();
    journals.mkpath(".");
    pair.dir.write("journals/" + QFileInfo(file).fileName(), bytes);
}

struct Offer
{
    int restored = 0;
    Rows rows;
    QStringList said; // questions, messages and errors
};

Offer OfferAgain(const Pair &pair)
{
    Editor editor(pair.dir);
    editor.toolkit.answers = {MessageBox::Yes};
    Offer offer;
    offer.restored = OfferRecovery(editor.state, editor.toolkit, editor.journal);
    offer.rows = TableRows(editor.state);
    for (const auto &question : editor.toolkit.questions)
        offer.said << question.text;
    offer.said << editor.toolkit.messages << editor.toolkit.errors;
    return offer;
}

TEST(JournalDamage, NoBitFlipIsAppliedWrongly)
{
    Pair pair;
    const QString file = KilledEditorsJournal(pair, [](Editor &editor) {
        editor.edit(1, "Aufmachen");
        editor.edit(2, "Sichern");
        editor.journal.sync(editor.state, editor.toolkit);
        editor.edit(3, "Ende ✓");
        editor.journal.sync(editor.state, editor.toolkit);
    });
    const QByteArray whole = ReadFileBytes(file);
    const Offer asLoaded = [&] {
        Editor editor(pair.dir);
        return Offer{0, TableRows(editor.state), {}};
    }();
    const Rows all = {"Aufmachen", "Sichern", "Ende ✓"};
    const Rows withoutLast = {"Aufmachen", "Sichern", "Beenden"};

    int rejected = 0;
    for (qsizetype bit = 0; bit < whole.size() * 8; ++bit) {
        QByteArray bytes = whole;
        bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
        PutJournal(pair, file, bytes);
        const Offer offer = OfferAgain(pair);
        SCOPED_TRACE(testing::Message() << "bit " << bit);
        if (offer.restored == 0) {
            ++rejected;
            EXPECT_EQ(offer.rows, asLoaded.rows);
            ASSERT_EQ(offer.said.size(), 1);
            EXPECT_TRUE(offer.said[0].contains(file)) << offer.said[0].toStdString();
            continue;
        }
        // Only a flip of the last line end may leave a journal to restore: that line counts
        // as cut short by a crash.
        EXPECT_EQ(bit / 8, whole.size() - 1);
        EXPECT_EQ(offer.rows, withoutLast);
        EXPECT_EQ(offer.restored, 2);
        ASSERT_EQ(offer.said.size(), 1);
        EXPECT_TRUE(offer.said[0].startsWith("Restore 2 unsaved changes from "));
    }
    EXPECT_EQ(rejected, whole.size() * 8 - 8);

    // The journal whole restores all three rows.
    PutJournal(pair, file, whole);
    const Offer offer = OfferAgain(pair);
    EXPECT_EQ(offer.restored, 3);
    EXPECT_EQ(offer.rows, all);
}

TEST(JournalDamage, RecordsTheEditorCannotHaveWrittenAreRefused)
{
    Pair pair;
    const QString file = KilledEditorsJournal(pair, [](Editor &editor) {
        editor.edit(1, "Aufmachen");
        editor.journal.sync(editor.state, editor.toolkit);
    });
    const QByteArray good = ReadFileBytes(file);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"row past the table", good + JournalRecord(1, 4, "Zu weit")},
        {"row 0, the header", good + JournalRecord(1, 0, "Quelle")},
        {"invalid UTF-8", good + JournalLine("1 2 " + QByteArray("Sa\xffve").toBase64())},
        {"raw CR LF", good + JournalRecord(1, 2, "x\r\n[General]\r\nLangID=7")},
        {"loose base64", good + JournalLine("1 2 U2F2ZQ")},
        {"earlier version", "Glossmith recovery journal 1\n" + good.mid(good.indexOf('\n') + 1)},
    };
    for (const auto &bad : cases) {
        SCOPED_TRACE(bad.what);
        PutJournal(pair, file, bad.bytes);
        const Offer offer = OfferAgain(pair);
        EXPECT_EQ(offer.restored, 0);
        EXPECT_EQ(offer.rows[0], "Öffnen");
        EXPECT_EQ(offer.rows[1], "");
        ASSERT_EQ(offer.said.size(), 1);
        EXPECT_TRUE(offer.said[0].contains(file)) << offer.said[0].toStdString();
        EXPECT_TRUE(Journals(pair.dir)[0].contains(".journal.declined-"));
    }
}

} // namespace
