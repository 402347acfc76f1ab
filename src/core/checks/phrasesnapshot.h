#pragma once

#include "check.h"

#include "core/langfiles/phrasetable.h"

#include <QHash>
#include <QString>

#include <vector>

// A pair's rows, copied so that another thread can check them while the user edits.
// Copying shares the texts; it costs a pointer per row. Rows without a translation are
// copied empty (the scan skips them).
struct PhraseSnapshot
{
    PhraseTable table;
    // The key index beside the rows, and the keys whose own translation differs from their
    // row's text (key position -> that translation, decoded): what checks over the whole pair
    // look at.
    PhraseKeyIndex keys;
    QHash<int, QString> ownTargets;
    QHash<int, QByteArrayList> headerKeys;
    int sourceLangId = 0;
    int targetLangId = 0;
};

// A row's findings, as a scan gives them.
struct RowFindings
{
    int row = 0;
    std::vector<Finding> findings;
};
