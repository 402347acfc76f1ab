#include "searchmenu.h"

#include "findform.h"
#include "replaceform.h"
#include "core/search/searchrows.h"

void SearchClick(EditingState &state, Toolkit &toolkit, TFindForm &findForm)
{
    if (findForm.exec() != QDialog::Accepted)
        return;
    // Find Next cannot confirm the dialog with an empty text, so this searches.
    if (!findForm.findText().isEmpty())
        FindNextPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void SearchNextClick(EditingState &state, Toolkit &toolkit, TFindForm &findForm)
{
    if (findForm.findText().isEmpty()) {
        SearchClick(state, toolkit, findForm);
        return;
    }
    FindNextPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void NextEmpty1Click(EditingState &state, Toolkit &toolkit)
{
    FindNextEmptyTarget(state, toolkit);
}

void SearchPreviousClick(EditingState &state, Toolkit &toolkit, TFindForm &findForm)
{
    if (findForm.findText().isEmpty()) {
        SearchClick(state, toolkit, findForm);
        return;
    }
    FindPreviousPhrase(state, toolkit, findForm.findText(), findForm.matchCase());
}

void PreviousEmptyClick(EditingState &state, Toolkit &toolkit)
{
    FindPreviousEmptyTarget(state, toolkit);
}

void ReplaceClick(EditingState &state, Toolkit &toolkit, TReplaceForm &replaceForm)
{
    replaceForm.showModalFor(state, toolkit);
}
