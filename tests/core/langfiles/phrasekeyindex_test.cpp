#include "core/langfiles/phrasekeyindex.h"

#include <gtest/gtest.h>

#include <vector>

// Keys inside the kept file bytes are read from those bytes; others are copied. The file's
// array may go away: the index keeps it. Copies share the keys and an append to a copy leaves
// the original as it was.
TEST(PhraseKeyIndex, KeptBytesCopiedKeysAndCopies)
{
    PhraseKeyIndex index;
    {
        const QByteArray file = "[Menu]\r\nOpen=Öffnen\r\nSave=Speichern\r\n";
        index.keepBytes(file);
        const QByteArrayView bytes(file);
        index.append("Menu", bytes.sliced(8, 4), 0); // "Open", inside the file
        QByteArray written = "Neu:Key";              // not inside: copied
        index.append("Dialog", written, 1);
        written.fill('x');
        index.append("Menu", bytes.sliced(22, 4), 0); // "Save"
        index.append("Dialog", "", 2);                // an empty key stays empty
    }
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"Menu", "Open"}, {"Dialog", "Neu:Key"}, {"Menu", "Save"}, {"Dialog", ""}};
    ASSERT_EQ(index.size(), expected.size());
    size_t position = 0;
    for (const PhraseKey &key : index) {
        EXPECT_EQ(key.section, expected[position].first);
        EXPECT_EQ(key.key, expected[position].second);
        ++position;
    }
    EXPECT_EQ(index[1].phrase, 1);
    EXPECT_EQ(index[1].text(), "Dialog:Neu:Key");
    // One name per section, however many keys it has.
    EXPECT_EQ(index.section(0).constData(), index.section(2).constData());

    PhraseKeyIndex copy = index;
    EXPECT_EQ(copy.identity(), index.identity());
    copy.append("Menu", "Close", 3);
    EXPECT_NE(copy.identity(), index.identity());
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[4].text(), "Menu:Close");
    EXPECT_EQ(copy[0].key, "Open");
}
