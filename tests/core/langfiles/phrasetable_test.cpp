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
