#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/filehash.h"
#include "testfiles.h"

#include <gtest/gtest.h>

// Reading a file for its snapshot or its hash: the same bytes and the same hash whatever the
// size (the hash alone is read in pieces of 1 MiB), in a buffer of the file's own size.
TEST(DiskSnapshotRead, HashAndBytesOfEverySize)
{
    TestFolder dir;
    const qsizetype MiB = qsizetype(1) << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(5), MiB, MiB + 3, 3 * MiB + 1}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
        const QString path = dir.write(QStringLiteral("f%1.lng").arg(size), bytes);
        const DiskSnapshot snapshot = DiskSnapshot::Take(path);
        EXPECT_EQ(snapshot.bytes, bytes);
        // readAll() would hold an 11 MB file in 16 MB for as long as the snapshot lives.
        EXPECT_EQ(snapshot.bytes.capacity(), size);
        EXPECT_EQ(snapshot.hash, DiskSnapshot::HashOf(bytes));
        EXPECT_EQ(HashOfFile(path), snapshot.hash);
    }
    EXPECT_TRUE(HashOfFile(dir.path(QStringLiteral("missing.lng"))).isEmpty());
    EXPECT_TRUE(HashOfFile(dir.root()).isEmpty());
    EXPECT_TRUE(HashOfFile(QString()).isEmpty());
}
