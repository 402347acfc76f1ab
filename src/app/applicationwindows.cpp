/*
 * Creates the secondary windows of the main form and keeps each in the form's own pointer, passing
 * the form as last constructor argument; the two language windows also take its state and the
 * system's locale provider.
 */
#include "app/applicationwindows.h"

#include "app/infoform.h"
#include "app/mainwindow.h"
#include "languages/doneform.h"
#include "languages/iculocaleprovider.h"
#include "languages/propertiesform.h"
#include "languages/selectlangform.h"
#include "search/findform.h"
#include "search/replaceform.h"

void CreateApplicationWindows(TMainForm &mainForm)
{
    mainForm.InfoForm = new TInfoForm(mainForm.state().EditorVersion, &mainForm);
    mainForm.FindForm = new TFindForm(&mainForm);
    mainForm.ReplaceForm = new TReplaceForm(&mainForm);
    mainForm.SelectLangForm =
        new TSelectLangForm(mainForm.state(), SystemLocaleProvider(), &mainForm);
    mainForm.PropertiesForm =
        new TPropertiesForm(mainForm.state(), SystemLocaleProvider(), &mainForm);
    mainForm.DoneForm = new TDoneForm(&mainForm);
}
