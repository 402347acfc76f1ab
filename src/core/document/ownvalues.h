#pragma once

#include "core/document/owntargetvalues.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class PhraseTable;
class PhraseKeyIndex;
class PairDocument;

// From the keys of a load that met an existing row with a non-empty, readable value (key
// position and value): those whose text differs from what the row finally shows. An empty
// value is no translation of its own; such a key takes its row's text.
OwnTargetValues FindOwnTargetValues(const PhraseTable &table, const PhraseKeyIndex &index,
                                    std::vector<std::pair<int, QByteArray>> sharedKeyValues);

// True while the row shows the text it had when its keys' own values were set; once the row
// is edited, the save writes the row's text into all its keys.
bool OwnValuesHold(const PairDocument &doc, int row);

// The value the save writes for the key at `keyPosition`: its own value while its row still
// has the text of the load; nullptr when the row's text goes in.
const QByteArray *KeptOwnValue(const PairDocument &doc, int keyPosition);

// The row's keys and their own translations, for its tooltip and the status bar, e.g.
// "3 keys; 1 has its own translation: coreutils:T0542 = %lu users". Empty for other rows.
QString OwnValuesContext(const PairDocument &doc, int row);
