// A recovery journal or a translation memory that cannot be read never keeps the editor from
// starting or from opening the pair: it says so, naming the file, and goes on without it.
#include "editorfixture.h"

#include "core/safety/recoveryjournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

class UnreadableStateTest : public EditorTest
{
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        memory = dir.write(QStringLiteral("memory.sqlite"),
                           QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xA5'));
        qputenv("GLOSSMITH_MEMORY", memory.toUtf8());
        // A journal of this target by its name (the hash of the target's path), garbage inside.
        const QString target =
            QFileInfo(dir.path(QStringLiteral("English.lng"))).canonicalFilePath();
        const QString folder = RecoveryJournal::DefaultFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        journal = folder + QLatin1Char('/') +
                  QString::fromLatin1(
                      QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha1).toHex()) +
                  QStringLiteral("-garbage.journal");
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, '\x07') + "\n\n[[[\xFF\xFE");
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        qunsetenv("GLOSSMITH_MEMORY");
        for (const QString &left : RecoveryJournal::JournalsFor(
                 dir.path(QStringLiteral("English.lng")), RecoveryJournal::DefaultFolder()))
            QFile::remove(left);
        const QDir folder(RecoveryJournal::DefaultFolder());
        for (const QString &aside : folder.entryList({QFileInfo(journal).fileName() + "*"}))
            QFile::remove(folder.filePath(aside));
    }

    QString memory;
    QString journal;
};

} // namespace

TEST_F(UnreadableStateTest, EditorStartsOnThePairAndSaysWhatItCannotRead)
{
    modals.answer(QMessageBox::Ok);
    modals.answer(QMessageBox::Ok);
    window = CreateEditorWindow(programFile());
    window->show();
    ASSERT_TRUE(WaitUntil([this] { return window->formShowDone() && modals.done(); }));
    ASSERT_EQ(modals.seen.size(), 2u);
    QString said = modals.seen[0].text + '\n' + modals.seen[1].text;
    EXPECT_TRUE(said.contains(journal) && said.contains(QStringLiteral("kept as")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(memory) && said.contains(QStringLiteral("goes on")))
        << said.toStdString();
    // The pair is open and editable; the damaged journal is kept, not deleted.
    EXPECT_EQ(state().doc().TargetFileName(), dir.path(QStringLiteral("English.lng")));
    EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open"));
    EXPECT_TRUE(window->targetPane()->isEnabled());
    const QDir folder(RecoveryJournal::DefaultFolder());
    EXPECT_EQ(folder.entryList({QFileInfo(journal).fileName() + ".declined-*"}).size(), 1);
}
