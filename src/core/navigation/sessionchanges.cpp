#include "sessionchanges.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"

bool ChangedInSession(const PhraseTable &table, int row)
{
    // Most rows are as loaded: their bytes tell without decoding either text.
    if (row < 1 || row >= table.rowCount() || !table.targetChanged(row))
        return false;
    const QString now = table.target(row);
    const QString loaded = table.loadedTarget(row);
    // The select-cell step stores the pane's text encoded again.
    return now != EncodePhraseText(DecodePhraseText(loaded));
}
