#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class PhraseTable;
class PhraseKeyIndex;
struct EditingState;

// Keys that share their source text, and so their phrase row, with an earlier key but have a
// translation of their own in the target file ("%lu user" and "%lu users" both behind the one
// German "%lu Benutzer"), or that took another program's value in a merge. The save writes
// such a key's own value back while its row keeps the text it had when the value was set.
struct OwnTargetValues
{
    QHash<int, QByteArray> valueOfKey;      // key position -> its value as read from the file
    QHash<int, std::vector<int>> keysOfRow; // row with such a key -> all its key positions
    QHash<int, QString> textOfRow;          // row -> its text while the own values hold
    QSet<int> toldRows;                     // rows whose replacement the user was told of

    bool rowHasOwnValues(int row) const { return keysOfRow.contains(row); }
    void clear() { *this = OwnTargetValues(); }
};

// From the keys of a load that met an existing row with a non-empty, readable value (key
// position and value): those whose text differs from what the row finally shows. An empty
// value is no translation of its own; such a key takes its row's text.
OwnTargetValues FindOwnTargetValues(const PhraseTable &table, const PhraseKeyIndex &index,
                                    std::vector<std::pair<int, QByteArray>> sharedKeyValues);

// True while the row shows the text it had when its keys' own values were set; once the row
// is edited, the save writes the row's text into all its keys.
bool OwnValuesHold(const EditingState &state, int row);

// The value the save writes for the key at `keyPosition`: its own value while its row still
// has the text of the load; nullptr when the row's text goes in.
const QByteArray *KeptOwnValue(const EditingState &state, int keyPosition);

// Gives the keys of `row` (all its key positions) the values in `values` (position -> value,
// as in the file): a value that differs from what the save writes for the row's present text
// becomes the key's own, the row's other own values go. Called once the row has its text.
void SetOwnValuesOfRow(EditingState &state, int row, const std::vector<int> &keys,
                       const QHash<int, QByteArray> &values);

// The row's keys and their own translations, for its tooltip and the status bar, e.g.
// "3 keys; 1 has its own translation: coreutils:T0542 = %lu users". Empty for other rows.
QString OwnValuesContext(const EditingState &state, int row);

// Said once per row, at the first commit of a changed text into a row with own translations:
// those are replaced by the new text on saving. Empty when there is nothing (more) to say.
QString OwnValuesNotice(EditingState &state, int row);
