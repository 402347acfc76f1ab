// The history cache's reader over any body under a valid checksum (a random file never has
// one, so the checksum is made for it): it never crashes nor reserves more than the bytes can
// hold; it refuses the body, or what it read, written again, reads back the same. (The bytes
// may differ: answers are written in the order of a hash table, which two tables of the same
// answers need not share.)
#include "fuzzsupport.h"

#include "core/history/historycache.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The identity an empty QString reads as: a body starting with a length of 0 or of
    // 0xffffffff (a null string) belongs to this pair.
    const QString identity;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray file = SealHistoryCache(body);
    const std::optional<HistoryCacheEntry> entry = ParseHistoryCache(file, identity);
    // Unsealed, the same bytes are refused: the checksum covers every byte.
    if (size > 0) {
        QByteArray flipped = file;
        flipped[flipped.size() - 1 - qsizetype(data[0] % 32)] ^= 1;
        FUZZ_CHECK(!ParseHistoryCache(flipped, identity));
    }
    if (!entry)
        return 0;
    const QByteArray written = FormatHistoryCache(identity, *entry);
    const std::optional<HistoryCacheEntry> back = ParseHistoryCache(written, identity);
    FUZZ_CHECK(back);
    FUZZ_CHECK(back->head == entry->head && back->graftsSignature == entry->graftsSignature &&
               back->cutAt == entry->cutAt && back->masterValueThen == entry->masterValueThen);
    return 0;
}
