// The key merge over three fuzzed files (as read, on disk, ours): CompareKeys lists a key only
// when a side changed it, with the kind its values say; ApplyMerge over the file on disk
// leaves every key at the value its result names, loses no key and keeps [General].
#include "fuzzsupport.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/keymerge.h"

#include <QSet>

namespace {

const QString Name = QStringLiteral("fuzz.lng");

struct Key
{
    QByteArray section;
    QByteArray key;
};

// Every (section, key) of a store, first section of a name only, as the merge visits them.
void Keys(const TIniFile32 &store, QSet<QByteArray> &seen, std::vector<Key> &keys)
{
    QSet<QByteArray> sections;
    for (const QByteArray &section : store.ReadSections()) {
        if (sections.contains(section.toLower()))
            continue;
        sections.insert(section.toLower());
        for (const QByteArray &key : store.ReadSection(section)) {
            const QByteArray id = section.toLower() + '\n' + key;
            if (!seen.contains(id)) {
                seen.insert(id);
                keys.push_back({section, key});
            }
        }
    }
}

QByteArray Slice(const uint8_t *&data, size_t &size, size_t length)
{
    length = std::min(length, size);
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(length));
    data += length;
    size -= length;
    return bytes;
}

size_t Length(const uint8_t *&data, size_t &size)
{
    const size_t length = size >= 2 ? size_t(data[0]) | size_t(data[1]) << 8 : 0;
    Slice(data, size, 2);
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    // Byte 0: bit 0 takes theirs where both changed. Then two 16-bit lengths (base, theirs)
    // and the three files; ours is the rest.
    const bool takeTheirs = data[0] & 1;
    ++data;
    --size;
    const size_t baseLength = Length(data, size);
    const size_t theirsLength = Length(data, size);
    const QByteArray base = Slice(data, size, baseLength);
    const QByteArray theirs = Slice(data, size, theirsLength);
    const QByteArray ours = Slice(data, size, size);

    KeyCounts counts;
    std::vector<KeyChange> changes = CompareKeys(base, theirs, ours, &counts);
    FUZZ_CHECK(counts.keysLost >= 0 && counts.keysLost <= counts.baseKeys);

    const TIniFile32 baseStore(Name, base), theirsStore(Name, theirs), oursStore(Name, ours);
    QSet<QByteArray> listed;
    bool oursWritten = false;
    for (KeyChange &change : changes) {
        const QByteArray id = change.section.toLower() + '\n' + change.key;
        FUZZ_CHECK(!listed.contains(id)); // each key once
        listed.insert(id);
        FUZZ_CHECK(change.base == baseStore.ReadString(change.section, change.key, {}));
        FUZZ_CHECK(change.theirs == theirsStore.ReadString(change.section, change.key, {}));
        FUZZ_CHECK(change.ours == oursStore.ReadString(change.section, change.key, {}));
        const bool general = change.section.compare("General", Qt::CaseInsensitive) == 0;
        switch (change.kind) {
        case KeyChange::TheirsOnly:
            FUZZ_CHECK(change.ours == change.base && change.theirs != change.base);
            break;
        case KeyChange::OursOnly:
            // Or [General] comes back into a file on disk that has none.
            FUZZ_CHECK((change.theirs == change.base && change.ours != change.base) || general);
            break;
        case KeyChange::Both:
            FUZZ_CHECK(change.theirs != change.base && change.ours != change.base &&
                       change.theirs != change.ours);
            break;
        }
        change.takeTheirs = takeTheirs;
        if (!change.resultIsTheirs()) {
            oursWritten = true;
            // A value that reads as a header changes the file's structure: a known limit of
            // the format (fuzz/README.md, "Open points"), outside what the merge can promise.
            if (TIniFile32::IsKeyLineHeader(change.key, change.ours))
                return 0;
        }
    }

    TIniFile32 merged(Name, theirs);
    {
        TIniFile32::WriteBatch batch(merged); // never committed: nothing is written
        try {
            ApplyMerge(merged, changes);
        } catch (const FileError &error) {
            // Only a file that stopped at a NUL refuses writes, and says which file.
            FUZZ_CHECK(merged.TruncatedAtNul() && error.message().contains(Name));
            return 0;
        }
    }
    if (!oursWritten)
        FUZZ_CHECK(merged.Content() == theirsStore.Content());

    // Every key reads as its result: unlisted keys as on disk (both sides agree there), listed
    // ones as the side their result names. So no key is lost and none changes uninvited.
    QSet<QByteArray> seen;
    std::vector<Key> keys;
    Keys(oursStore, seen, keys);
    Keys(theirsStore, seen, keys);
    Keys(baseStore, seen, keys);
    bool oursHasGeneral = false;
    for (const Key &key : keys) {
        const QByteArray id = key.section.toLower() + '\n' + key.key;
        const QByteArray now = merged.ReadString(key.section, key.key, {});
        const QByteArray theirValue = theirsStore.ReadString(key.section, key.key, {});
        const QByteArray ourValue = oursStore.ReadString(key.section, key.key, {});
        if (key.section.compare("General", Qt::CaseInsensitive) == 0 && !ourValue.isEmpty())
            oursHasGeneral = true;
        if (!listed.contains(id)) {
            FUZZ_CHECK(now == theirValue);
            FUZZ_CHECK(theirValue == ourValue);
        }
    }
    for (const KeyChange &change : changes) {
        const QByteArray now = merged.ReadString(change.section, change.key, {});
        FUZZ_CHECK(now == (change.resultIsTheirs() ? change.theirs : change.ours));
    }
    if (oursHasGeneral) {
        bool mergedHasGeneral = false;
        for (const QByteArray &section : merged.ReadSections())
            if (section.compare("General", Qt::CaseInsensitive) == 0 &&
                !merged.ReadSection(section).isEmpty())
                mergedHasGeneral = true;
        FUZZ_CHECK(mergedHasGeneral);
    }
    return 0;
}
