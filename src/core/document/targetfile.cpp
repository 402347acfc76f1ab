#include "targetfile.h"

#include "core/langfiles/inifile.h"
#include "core/langfiles/keymerge.h"
#include "core/langfiles/utf8.h"
#include "ownvalues.h"
#include "pairdocument.h"

namespace {

// The row's stored bytes are the value, except for a NUL. The result may refer into the table:
// valid while the row is not set again.
QByteArray RowValue(const PhraseTable &table, int row)
{
    const QByteArrayView stored = table.targetUtf8(row);
    if (stored.contains('\0'))
        return TargetFileValue(table.target(row));
    return QByteArray::fromRawData(stored.data(), stored.size());
}

} // namespace

QByteArray WrittenValue(const PairDocument &doc, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(doc, keyPosition))
        return *own;
    // A copy of its own: the caller may keep it past the row's next change.
    QByteArray value =
        RowValue(doc.PhraseTable(), doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1);
    value.detach();
    return value;
}

QList<PhraseKey> WriteTargetKeys(const PairDocument &doc, TIniFile32 &store, bool keepUnreadable)
{
    QList<PhraseKey> headerLike;
    store.WriteString("General", "Glossmith", doc.EditorVersion());
    store.WriteString("General", "Tellora", doc.HostVersion());
    // A name that could not be read (not UTF-8) stays in the file until one is given.
    if (!doc.TargetLangName().isEmpty() ||
        IsWellFormedUtf8(store.ReadString("General", "LangName", {})))
        store.WriteString("General", "LangName", TargetFileValue(doc.TargetLangName()));
    store.WriteInteger("General", "LangID", doc.TargetLangID());
    for (size_t i = 0; i < doc.PhraseKeyIndex().size(); ++i) {
        const PhraseKey &entry = doc.PhraseKeyIndex()[i];
        const int row = entry.phrase + 1;
        // An untranslated key whose value we could not read keeps that value.
        if (keepUnreadable && !doc.PhraseTable().hasTarget(row) &&
            doc.MalformedTargetKeys().contains(int(i)))
            continue;
        // A key with a translation of its own keeps it while nobody changed its row.
        if (const QByteArray *own = KeptOwnValue(doc, int(i))) {
            store.WriteString(entry.section, entry.key.toByteArray(), *own);
            continue;
        }
        const QByteArray value = RowValue(doc.PhraseTable(), row);
        // "[key=value]" would be a section header to every reader: the key would be lost and
        // the keys after it would move into a section of that name. Such a key keeps the line
        // it has in the file; a new one is left out.
        const QByteArray key = entry.key.toByteArray();
        if (TIniFile32::IsKeyLineHeader(key, value)) {
            headerLike.append(entry);
            continue;
        }
        store.WriteString(entry.section, key, value);
    }
    return headerLike;
}

TargetWrite WriteTargetFile(const PairDocument &doc, const QString &path, bool keepUnreadable)
{
    TIniFile32 store(path);
    TIniFile32::WriteBatch batch(store);
    TargetWrite written;
    written.headerLike = WriteTargetKeys(doc, store, keepUnreadable);
    batch.commit();
    // The bytes just written are the file's: no need to read them back.
    written.onDisk = store.BytesWritten().isEmpty()
                         ? DiskSnapshot::Take(path)
                         : DiskSnapshot::OfFile(path, store.BytesWritten());
    return written;
}

QByteArray TargetBytesOnBase(const PairDocument &doc, const QString &path, const QByteArray &base)
{
    TIniFile32 store(path, base);
    TIniFile32::WriteBatch batch(store); // never committed: nothing reaches the disk
    WriteTargetKeys(doc, store);
    return store.Content();
}

DiskSnapshot WriteTargetOnBase(const PairDocument &doc, const QString &path, const QByteArray &base)
{
    TIniFile32 store(path, base);
    TIniFile32::WriteBatch batch(store);
    WriteTargetKeys(doc, store);
    batch.commit();
    return DiskSnapshot::Take(path);
}

DiskSnapshot WriteMergedTarget(const QString &path, const QByteArray &onDisk,
                               const std::vector<KeyChange> &changes)
{
    TIniFile32 store(path, onDisk);
    TIniFile32::WriteBatch batch(store);
    ApplyMerge(store, changes);
    batch.commit();
    return DiskSnapshot::Take(path);
}

QString HeaderLikeKeysText(const QString &fileName, const QList<PhraseKey> &keys)
{
    constexpr int MaxListed = 20;
    QString list;
    for (qsizetype i = 0; i < keys.size() && i < MaxListed; ++i) {
        list += QStringLiteral("\n[%1] %2")
                    .arg(QString::fromUtf8(keys[i].section), QString::fromUtf8(keys[i].key));
    }
    if (keys.size() > MaxListed)
        list += QStringLiteral("\n... and %1 more").arg(keys.size() - MaxListed);
    return QStringLiteral("%1 key(s) were not written to \"%2\": with their new text, the line "
                          "\"key=text\" would read as a section header and hide the keys "
                          "after it. They keep the text they had in the file.\n%3")
        .arg(keys.size())
        .arg(fileName, list);
}
