/*
 * Carries out the Search menu's commands by calling the functions of searchrows.h. The kept Find
 * dialog is the only store of the find text and Match case, so the repeat commands read them from
 * it, even when it was last cancelled.
 */
#include "searchmenu.h"

#include "findform.h"
#include "replaceform.h"
#include "core/search/searchrows.h"

void SearchClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm)
{
    if (findForm.exec() != QDialog::Accepted)
        return;
    // Find Next cannot confirm the dialog with an empty text, so this searches.
    if (!findForm.findText().isEmpty())
        FindNextPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void SearchNextClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm)
{
    // SearchClick runs the search itself once the dialog is confirmed, so the return below keeps
    // one command from searching twice.
    if (findForm.findText().isEmpty()) {
        SearchClick(state, toolkit, findForm);
        return;
    }
    FindNextPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void NextEmpty1Click(EditorSession &state, Toolkit &toolkit)
{
    FindNextEmptyTarget(state, toolkit);
}

void SearchPreviousClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm)
{
    if (findForm.findText().isEmpty()) {
        SearchClick(state, toolkit, findForm);
        return;
    }
    FindPreviousPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void PreviousEmptyClick(EditorSession &state, Toolkit &toolkit)
{
    FindPreviousEmptyTarget(state, toolkit);
}

void ReplaceClick(EditorSession &state, Toolkit &toolkit, TReplaceForm &replaceForm)
{
    // The result is not needed: the dialog has done its work by the time it closes.
    replaceForm.showModalFor(state, toolkit);
}
