/*
 * Saves and restores the window layout, the filter and the last visited row of each source and
 * target pair in one section of a settings file. ReadWindowMemory and WriteWindowMemory mirror
 * each other, so a key name or value format changed in one must change in the other. Binary state
 * travels as base64, split sizes as comma lists and last rows as tab-separated fields. rememberRow
 * keeps the pairs newest first, and the numbered LastRow keys preserve that order.
 */
#include "windowmemory.h"

#include "core/langfiles/inifile.h"

#include <algorithm>

namespace {
const QByteArray Section = QByteArrayLiteral("Window");

// One bad part discards the whole list, since the remaining sizes would no longer line up with
// their panes: "300, 200" gives two sizes, "300,x,200" none. An empty text also gives an empty
// list.
QList<int> ReadSizes(const QByteArray &text)
{
    QList<int> sizes;
    for (const QByteArray &part : text.split(',')) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size < 0)
            return {};
        sizes << size;
    }
    return sizes;
}

QByteArray WriteSizes(const QList<int> &sizes)
{
    QByteArrayList parts;
    for (int size : sizes)
        parts << QByteArray::number(size);
    return parts.join(',');
}

// Tabs separate the fields of a last-row entry; paths and keys hold none.
QByteArray WriteLastRow(const WindowMemory::LastRow &entry)
{
    // ReadLastRow picks the fields by position, so their order here is part of the file format.
    return entry.source.toUtf8() + '\t' + entry.target.toUtf8() + '\t' +
           QByteArray::number(entry.row) + '\t' + entry.key.toUtf8();
}

bool ReadLastRow(const QByteArray &text, WindowMemory::LastRow &entry)
{
    // The store trims a value, so an empty key at the end loses its tab.
    const QByteArrayList fields = text.split('\t');
    if (fields.size() != 3 && fields.size() != 4)
        return false;
    bool ok = false;
    entry.source = QString::fromUtf8(fields[0]);
    entry.target = QString::fromUtf8(fields[1]);
    entry.row = fields[2].toInt(&ok);
    // value(3) yields an empty key when there are only three fields, where plain indexing would
    // run past the end.
    entry.key = QString::fromUtf8(fields.value(3));
    // The entry has been filled in by now even when the result is false, so callers may use it
    // only on true. An empty target or key is accepted; an empty source, or a row below 1, is not.
    return ok && entry.row > 0 && !entry.source.isEmpty();
}
} // namespace

void WindowMemory::rememberRow(const QString &source, const QString &target, int row,
                               const QString &key)
{
    // Removing the pair's old entry first keeps each pair in the list once and lets the new one go
    // to the front.
    std::erase_if(lastRows,
                  [&](const LastRow &e) { return e.source == source && e.target == target; });
    lastRows.insert(lastRows.begin(), LastRow{source, target, row, key});
    // The oldest entries are at the end, so shrinking drops those.
    if (lastRows.size() > size_t(MaxPairs))
        lastRows.resize(size_t(MaxPairs));
}

const WindowMemory::LastRow *WindowMemory::lastRow(const QString &source,
                                                   const QString &target) const
{
    // Both paths are compared exactly. The pointer leads into lastRows, so a later rememberRow can
    // invalidate it.
    for (const LastRow &entry : lastRows) {
        if (entry.source == source && entry.target == target)
            return &entry;
    }
    return nullptr;
}

WindowMemory ReadWindowMemory(const QString &settingsFile)
{
    const TIniFile32 ini(settingsFile);
    WindowMemory memory;
    const QByteArrayList sections = ini.ReadSections();
    // Section names compare in any case, as the store looks them up.
    memory.present = std::any_of(sections.cbegin(), sections.cend(), [](const QByteArray &name) {
        return name.compare(Section, Qt::CaseInsensitive) == 0;
    });
    // Without the section the defaults are returned, and present stays false so that the caller
    // can tell them from saved values.
    if (!memory.present)
        return memory;
    memory.geometry = QByteArray::fromBase64(ini.ReadString(Section, "Geometry", {}));
    memory.docks = QByteArray::fromBase64(ini.ReadString(Section, "Docks", {}));
    memory.mainSplit = ReadSizes(ini.ReadString(Section, "MainSplit", {}));
    memory.paneSplit = ReadSizes(ini.ReadString(Section, "PaneSplit", {}));
    memory.filterShown = ini.ReadBool(Section, "FilterShown", false);
    memory.filter.text = QString::fromUtf8(ini.ReadString(Section, "FilterText", {}));
    memory.filter.regex = ini.ReadBool(Section, "FilterRegex", false);
    // The state is stored as its position in PhraseState, so reordering that enum changes what
    // saved files mean. A number outside the range, such as -1 or 8, falls back to All instead of
    // becoming a value no enumerator has.
    const int state = ini.ReadInteger(Section, "FilterState", 0);
    memory.filter.state =
        state >= 0 && state < PhraseStateCount ? PhraseState(state) : PhraseState::All;
    memory.filter.section = ini.ReadString(Section, "FilterSection", {});
    memory.showDecodedText = ini.ReadBool(Section, "ShowDecodedText", false);
    memory.monospacedPanes = ini.ReadBool(Section, "MonospacedPanes", false);
    memory.rowStates = ini.ReadBool(Section, "RowStates", false);
    // A missing or malformed entry is skipped and the ones after it are still read, in their saved
    // order.
    for (int i = 1; i <= WindowMemory::MaxPairs; ++i) {
        WindowMemory::LastRow entry;
        if (ReadLastRow(ini.ReadString(Section, "LastRow" + QByteArray::number(i), {}), entry))
            memory.lastRows.push_back(entry);
    }
    return memory;
}

void WriteWindowMemory(const QString &settingsFile, const WindowMemory &memory)
{
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    // The batch opens before the first write and is committed after the last deletion; further
    // keys belong between the two.
    TIniFile32::WriteBatch batch(ini);
    // Keys are rewritten in place: erasing the section and adding it again would leave a
    // blank line behind at every close.
    ini.WriteString(Section, "Geometry", memory.geometry.toBase64());
    ini.WriteString(Section, "Docks", memory.docks.toBase64());
    ini.WriteString(Section, "MainSplit", WriteSizes(memory.mainSplit));
    ini.WriteString(Section, "PaneSplit", WriteSizes(memory.paneSplit));
    ini.WriteBool(Section, "FilterShown", memory.filterShown);
    ini.WriteString(Section, "FilterText", memory.filter.text.toUtf8());
    ini.WriteBool(Section, "FilterRegex", memory.filter.regex);
    ini.WriteInteger(Section, "FilterState", int(memory.filter.state));
    ini.WriteString(Section, "FilterSection", memory.filter.section);
    ini.WriteBool(Section, "ShowDecodedText", memory.showDecodedText);
    ini.WriteBool(Section, "MonospacedPanes", memory.monospacedPanes);
    ini.WriteBool(Section, "RowStates", memory.rowStates);
    // With three pairs the loop writes LastRow1 to LastRow3 and leaves i at 3, so the deletion
    // below starts at 4.
    int i = 0;
    for (const WindowMemory::LastRow &entry : memory.lastRows)
        ini.WriteString(Section, "LastRow" + QByteArray::number(++i), WriteLastRow(entry));
    // Entries left from an earlier, longer list would otherwise be read back as current ones.
    while (++i <= WindowMemory::MaxPairs)
        ini.DeleteKey(Section, "LastRow" + QByteArray::number(i));
    batch.commit();
}
