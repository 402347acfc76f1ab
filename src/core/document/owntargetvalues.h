#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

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
