/*
 * Filling runs in three steps: the rows without a translation are copied out of the table, the
 * memory is asked about those copies, and the texts found go back as one edit. The middle step
 * touches no document, so MemoryService can run it on its reader thread.
 */
#include "memoryfill.h"

#include "core/editor/recordededit.h"

#include "core/editor/editorsession.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"
#include "translationmemory.h"

#include <QHash>

std::vector<RowText> UntranslatedRows(const PairDocument &doc)
{
    std::vector<RowText> rows;
    const PhraseTable &table = doc.PhraseTable();
    // Phrases start at row 1; StatePairs likewise maps phrase p to row p + 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.hasTarget(row) && !table.sourceUtf8(row).isEmpty())
            rows.push_back({row, table.source(row)});
    }
    return rows;
}

std::vector<RowText> ComputeFills(TranslationMemory &memory, int sourceLang, int targetLang,
                                  const std::vector<RowText> &untranslated)
{
    std::vector<RowText> fills;
    for (const RowText &row : untranslated) {
        // A row the memory has no answer for is left out, so the result can be shorter than the
        // input.
        if (const auto target = memory.exactTarget(sourceLang, targetLang, row.text))
            fills.push_back({row.row, *target});
    }
    return fills;
}

namespace {
RowUpdate FillUpdate()
{
    return {QStringLiteral("Fill Empty Phrases from Memory"), true, false, true};
}
} // namespace

int ApplyMemoryFills(EditorSession &state, Toolkit &toolkit, const std::vector<RowText> &fills)
{
    return SetRowTexts(state, toolkit, fills, FillUpdate());
}

int ApplyMemoryFills(PairDocument &doc, const std::vector<RowText> &fills)
{
    return SetRowTexts(doc, fills, FillUpdate());
}
