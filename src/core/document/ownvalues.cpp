/*
 * Records which keys differ from the text of their shared row and decides whether those values
 * still apply. The record is built from a load's values or rewritten for one row, and every later
 * answer compares the row's present text with the recorded one. Editing a row therefore deletes
 * nothing: putting the old text back makes its own values hold again.
 */
#include "ownvalues.h"

#include "core/langfiles/phrasetable.h"
#include "core/langfiles/utf8.h"
#include "pairdocument.h"

OwnTargetValues FindOwnTargetValues(const PhraseTable &table, const PhraseKeyIndex &index,
                                    std::vector<std::pair<int, QByteArray>> sharedKeyValues)
{
    OwnTargetValues own;
    for (auto &[position, value] : sharedKeyValues) {
        const int row = index.phrase(size_t(position)) + 1;
        if (QByteArrayView(value) == table.targetUtf8(row))
            continue;
        own.valueOfKey.insert(position, std::move(value));
        // Only marks the row; the scan below fills the list. A second differing key of the same
        // row inserts an empty list again, so positions added here would be lost.
        own.keysOfRow.insert(row, {});
        own.textOfRow.insert(row, table.target(row));
    }
    if (own.keysOfRow.isEmpty())
        return own;
    // Collects all keys of the marked rows, also those without an own value. If keys 0, 4 and 7
    // share a row and only 4 differs, the row lists 0, 4, 7 and valueOfKey holds 4 alone.
    for (size_t i = 0; i < index.size(); ++i) {
        const auto rowKeys = own.keysOfRow.find(index.phrase(i) + 1);
        if (rowKeys != own.keysOfRow.end())
            rowKeys->push_back(int(i));
    }
    return own;
}

bool OwnValuesHold(const PairDocument &doc, int row)
{
    const auto text = doc.OwnTargetValues().textOfRow.constFind(row);
    return text != doc.OwnTargetValues().textOfRow.cend() && doc.PhraseTable().target(row) == *text;
}

const QByteArray *KeptOwnValue(const PairDocument &doc, int keyPosition)
{
    const auto value = doc.OwnTargetValues().valueOfKey.constFind(keyPosition);
    if (value == doc.OwnTargetValues().valueOfKey.cend())
        return nullptr;
    const int row = doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1;
    // The pointer leads into the document's hash, so it is good only until the own values change.
    return OwnValuesHold(doc, row) ? &*value : nullptr;
}

void PairDocument::setOwnValuesOfRow(int row, const std::vector<int> &keys,
                                     const QHash<int, QByteArray> &values)
{
    ::OwnTargetValues &own = m_ownValues;
    // `keys` must name every key of the row: an omitted one would keep its old entry in
    // valueOfKey, while keysOfRow no longer lists it.
    for (const int position : keys)
        own.valueOfKey.remove(position);
    own.toldRows.remove(row);
    const QString &text = m_table.target(row);
    const QByteArray rowValue = TargetFileValue(text);
    bool any = false;
    for (const int position : keys) {
        const auto value = values.constFind(position);
        if (value != values.cend() && *value != rowValue) {
            own.valueOfKey.insert(position, *value);
            any = true;
        }
    }
    if (any) {
        own.keysOfRow.insert(row, keys);
        own.textOfRow.insert(row, text);
    } else {
        own.keysOfRow.remove(row);
        own.textOfRow.remove(row);
    }
}

QString OwnValuesContext(const PairDocument &doc, int row)
{
    const ::OwnTargetValues &ownValues = doc.OwnTargetValues();
    const auto keys = ownValues.keysOfRow.constFind(row);
    if (keys == ownValues.keysOfRow.cend())
        return {};
    QStringList owned;
    for (const int position : *keys) {
        const auto value = ownValues.valueOfKey.constFind(position);
        if (value != ownValues.valueOfKey.cend())
            owned << QString::fromUtf8(doc.PhraseKeyIndex()[size_t(position)].text()) +
                         QStringLiteral(" = ") + DecodeUtf8(*value);
    }
    const QString has = owned.size() == 1
                            ? QStringLiteral("1 has its own translation")
                            : QStringLiteral("%1 have their own translations").arg(owned.size());
    // Both texts go in through one arg call, so a "%1" inside a translation is not taken for a
    // placeholder.
    return QStringLiteral("%1 keys; %2: %3").arg(keys->size()).arg(has, owned.join(u"; "));
}

QString PairDocument::ownValuesNotice(int row)
{
    ::OwnTargetValues &own = m_ownValues;
    if (!own.rowHasOwnValues(row) || own.toldRows.contains(row) || OwnValuesHold(*this, row))
        return {};
    // Stays set when the old text returns; setOwnValuesOfRow clears it for the row, and a new load
    // replaces the whole set.
    own.toldRows.insert(row);
    return QStringLiteral("On saving, this text replaces the own translations of the other keys "
                          "of this row: ") +
           OwnValuesContext(*this, row);
}
