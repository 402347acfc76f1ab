// A translation memory file on disk, as the editor's memory worker opens it: any bytes, or a
// real memory with some of its bytes overwritten. It never crashes; every operation either
// works or throws a MemoryError naming the file, after which the memory is left alone, as the
// worker leaves it. First byte even: the rest is the whole file. Odd: the rest is a list of
// edits (offset: 2 bytes, little endian, in units of 16 bytes; length: 1 byte; the bytes) to
// a real memory of a few pairs, built once.
#include "fuzzsupport.h"

#include "core/memory/memorytypes.h"
#include "core/memory/translationmemory.h"

#include <cstdint>

namespace {

constexpr int SourceLang = 1031;
constexpr int TargetLang = 1033;

const QByteArray &RealMemory()
{
    static const QByteArray bytes = [] {
        const QString path = FuzzFolder() + QStringLiteral("real.sqlite");
        {
            TranslationMemory memory(path);
            std::vector<MemoryPair> pairs;
            for (const char *text : {"Datei öffnen", "Datei speichern", "Beenden", "Drucken %s",
                                     "Die Datei wurde nicht gefunden.", "Seite %d von %d"})
                pairs.push_back(
                    {QString::fromUtf8(text), QString::fromUtf8(text).toUpper(), QString()});
            memory.import({SourceLang, TargetLang, QStringLiteral("English.lng"), pairs});
        }
        return ReadFuzzFile(path);
    }();
    return bytes;
}

QByteArray FileOf(const uint8_t *data, size_t size)
{
    if (size == 0 || data[0] % 2 == 0)
        return QByteArray(reinterpret_cast<const char *>(data) + (size ? 1 : 0),
                          qsizetype(size ? size - 1 : 0));
    QByteArray file = RealMemory();
    for (size_t at = 1; at + 3 <= size;) {
        const qsizetype offset = qsizetype(data[at] | data[at + 1] << 8) * 16;
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        at += 3;
        for (size_t i = 0; i < length && offset + qsizetype(i) < file.size(); ++i)
            file[offset + qsizetype(i)] = char(data[at + i]);
        at += length;
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FileOf(data, size);
    const QString path = WriteFuzzFile(QStringLiteral("memory.sqlite"), bytes);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    try {
        TranslationMemory memory(path);
        memory.checkIntegrity();
        const qint64 entries = memory.entryCount();
        FUZZ_CHECK(entries >= 0 && memory.sourceCount() >= 0);
        memory.exactTarget(SourceLang, TargetLang, QStringLiteral("Beenden"));
        for (const MemoryMatch &match :
             memory.lookup(SourceLang, TargetLang, QStringLiteral("Datei öffnen")))
            FUZZ_CHECK(match.similarity >= 60 && match.similarity <= 100);
        memory.concordance(QStringLiteral("Datei"));
        memory.sourcesOf(SourceLang, TargetLang, QStringLiteral("BEENDEN"));
        // A memory that reads takes a new pair too, and finds it.
        memory.import({SourceLang,
                       TargetLang,
                       QStringLiteral("Fuzz.lng"),
                       {{QStringLiteral("Neu"), QStringLiteral("New"), QString()}}});
        const std::optional<QString> back =
            memory.exactTarget(SourceLang, TargetLang, QStringLiteral("Neu"));
        FUZZ_CHECK(back.has_value());
    } catch (const MemoryError &error) {
        FUZZ_CHECK(error.message().contains(path));
    }
    return 0;
}
