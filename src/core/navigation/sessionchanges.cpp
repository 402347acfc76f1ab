#include "sessionchanges.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"

bool ChangedInSession(const PhraseTable &table, int row)
{
    if (row < 1 || row >= table.rowCount())
        return false;
    const QString now = table.target(row);
    const QString loaded = table.loadedTarget(row);
    if (now == loaded)
        return false;
    // The select-cell step stores the pane's text encoded again.
    return now != EncodePhraseText(DecodePhraseText(loaded));
}
