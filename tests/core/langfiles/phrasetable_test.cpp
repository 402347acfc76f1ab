#include "core/langfiles/phrasetable.h"

#include <gtest/gtest.h>

// The table remembers the target text of the load only for rows written since; every other
// row's text at load is its present text.
TEST(PhraseTable, TextsAtLoad)
{
    PhraseTable table;
    table.appendPhrase("Datei", "File");
    table.appendPhrase("Bild", "");
    // Before the load is marked, every row counts as new: nothing was loaded.
    EXPECT_EQ(table.loadedTarget(1), "");
    EXPECT_TRUE(table.targetChanged(1));
    EXPECT_FALSE(table.targetChanged(2));

    table.markLoaded();
    EXPECT_EQ(table.loadedTarget(1), "File");
    EXPECT_FALSE(table.targetChanged(1));

    table.setTarget(1, "Data");
    table.setTarget(1, "Document"); // the first text at load is kept, not the one before
    table.setTarget(2, "Picture");
    EXPECT_EQ(table.loadedTarget(1), "File");
    EXPECT_EQ(table.loadedTarget(2), "");
    EXPECT_TRUE(table.targetChanged(1));
    EXPECT_TRUE(table.targetChanged(2));
    table.setTarget(1, "File"); // back to the text at load: unchanged again
    EXPECT_FALSE(table.targetChanged(1));

    const int added = table.appendPhrase("Neu", "New"); // a row the load did not have
    EXPECT_EQ(table.loadedTarget(added), "");
    EXPECT_TRUE(table.targetChanged(added));

    PhraseTable other;
    other.swap(table);
    EXPECT_EQ(other.loadedTarget(2), "");
    EXPECT_EQ(other.target(2), "Picture");
    EXPECT_TRUE(other.targetChanged(2));
    table.markLoaded(); // the emptied table: only its header
    EXPECT_EQ(table.rowCount(), 1);

    other.markLoaded(); // a new load point forgets the old texts
    EXPECT_FALSE(other.targetChanged(2));
    other.clearPhrases();
    EXPECT_EQ(other.rowCount(), 1);
    other.appendPhrase("Zeile", "Line");
    EXPECT_EQ(other.loadedTarget(1), "");
}

// Texts read from a file stay views into its bytes; every other text is the table's own, and
// a copy never sees the writes of the table it came from, nor the other way round, even once
// dead texts made the table move to fresh blocks.
TEST(PhraseTable, KeptBytesCopiesAndWrittenTexts)
{
    QByteArray file = "Datei=Fichier\r\nGrün=Vert\r\n";
    PhraseTable table;
    table.keepBytes(file);
    const int first = table.appendPhraseUtf8(QByteArrayView(file).sliced(0, 5),
                                             QByteArrayView(file).sliced(6, 7));
    const QByteArray elsewhere = "Bild";
    const int second = table.appendPhraseUtf8(elsewhere, {});
    table.markLoaded();
    EXPECT_EQ(table.sourceUtf8(first).data(), file.constData()); // not copied
    EXPECT_NE(table.sourceUtf8(second).data(), elsewhere.constData());
    file = QByteArray(); // the table holds the bytes it points into
    EXPECT_EQ(table.target(first), "Fichier");
    EXPECT_EQ(table.source(second), "Bild");

    // Texts beyond Latin-1 and of every UTF-16 unit survive the UTF-8 form.
    const QString wide = QString::fromUtf16(u"Größe \u20AC \xD83D\xDE00 \xDC00");
    table.setTarget(second, wide);
    EXPECT_EQ(table.target(second), wide);

    const PhraseTable copy = table;
    table.setTarget(first, "Dossier");
    PhraseTable copyOfCopy = copy;
    copyOfCopy.setTarget(second, "Image");
    EXPECT_EQ(copy.target(first), "Fichier");
    EXPECT_EQ(copy.target(second), wide);
    EXPECT_EQ(table.target(second), wide);
    EXPECT_EQ(copyOfCopy.target(first), "Fichier");

    // Some 30 MB of texts written over each other: the table moves its live texts to fresh
    // blocks, while the copy keeps reading the old ones.
    const QString big(100000, QLatin1Char('x'));
    for (int i = 0; i < 300; ++i)
        table.setTarget(second, big + QString::number(i));
    EXPECT_EQ(table.target(second), big + QString::number(299));
    EXPECT_EQ(table.target(first), "Dossier");
    EXPECT_EQ(table.loadedTarget(first), "Fichier");
    EXPECT_EQ(table.loadedTarget(second), "");
    EXPECT_EQ(copy.target(second), wide);
    EXPECT_EQ(copy.target(first), "Fichier");
}
