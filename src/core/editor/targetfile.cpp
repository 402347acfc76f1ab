#include "targetfile.h"

#include "core/editor/ownvalues.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "diskguard.h"
#include "editingstate.h"

// A NUL character would also make the file one this editor refuses to write again.
QByteArray TargetFileValue(const QString &text)
{
    if (!text.contains(QChar(0)))
        return EncodeUtf8(text);
    QString clean = text;
    clean.remove(QChar(0));
    return EncodeUtf8(clean);
}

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

QByteArray WrittenValue(const EditingState &state, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(state, keyPosition))
        return *own;
    // A copy of its own: the caller may keep it past the row's next change.
    QByteArray value =
        RowValue(state.PhraseTable, state.PhraseKeyIndex.phrase(size_t(keyPosition)) + 1);
    value.detach();
    return value;
}

QList<PhraseKey> WriteTargetKeys(const EditingState &state, TIniFile32 &store, bool keepUnreadable)
{
    QList<PhraseKey> headerLike;
    store.WriteString("General", "Glossmith", state.EditorVersion);
    store.WriteString("General", "Tellora", state.HostVersion);
    // A name that could not be read (not UTF-8) stays in the file until one is given.
    if (!state.TargetLangName.isEmpty() ||
        IsWellFormedUtf8(store.ReadString("General", "LangName", {})))
        store.WriteString("General", "LangName", TargetFileValue(state.TargetLangName));
    store.WriteInteger("General", "LangID", state.TargetLangID);
    for (size_t i = 0; i < state.PhraseKeyIndex.size(); ++i) {
        const PhraseKey &entry = state.PhraseKeyIndex[i];
        const int row = entry.phrase + 1;
        // An untranslated key whose value we could not read keeps that value.
        if (keepUnreadable && !state.PhraseTable.hasTarget(row) &&
            state.MalformedTargetKeys.contains(int(i)))
            continue;
        // A key with a translation of its own keeps it while nobody changed its row.
        if (const QByteArray *own = KeptOwnValue(state, int(i))) {
            store.WriteString(entry.section, entry.key.toByteArray(), *own);
            continue;
        }
        const QByteArray value = RowValue(state.PhraseTable, row);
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

QList<PhraseKey> WriteTargetFile(EditingState &state, bool keepUnreadable)
{
    TIniFile32 store(state.TargetFileName);
    TIniFile32::WriteBatch batch(store);
    QList<PhraseKey> headerLike = WriteTargetKeys(state, store, keepUnreadable);
    batch.commit();
    // The bytes just written are the file's: no need to read them back.
    if (store.BytesWritten().isEmpty())
        RememberTargetOnDisk(state);
    else
        state.TargetOnDisk = DiskSnapshot::OfFile(state.TargetFileName, store.BytesWritten());
    return headerLike;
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
