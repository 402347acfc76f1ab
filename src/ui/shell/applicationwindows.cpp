/*
 * Creates the secondary windows with the main form as their parent and stores each in the main
 * form's member for it. Run it once per main form: a second call would overwrite the pointers,
 * while the first windows lived on until their parent is destroyed.
 */
#include "applicationwindows.h"

#include "infoform.h"
#include "mainwindow.h"
#include "ui/languages/doneform.h"
#include "core/languages/iculocaleprovider.h"
#include "ui/languages/propertiesform.h"
#include "ui/languages/selectlangform.h"
#include "ui/search/findform.h"
#include "ui/search/replaceform.h"

void CreateApplicationWindows(TMainForm &mainForm)
{
    mainForm.InfoForm = new TInfoForm(mainForm.state().doc().EditorVersion(), &mainForm);
    mainForm.FindForm = new TFindForm(&mainForm);
    mainForm.ReplaceForm = new TReplaceForm(&mainForm);
    mainForm.SelectLangForm =
        new TSelectLangForm(mainForm.state(), SystemLocaleProvider(), &mainForm);
    mainForm.SelectLangForm->setSettingsFile(mainForm.settingsFile());
    mainForm.PropertiesForm =
        new TPropertiesForm(mainForm.state(), SystemLocaleProvider(), &mainForm);
    mainForm.DoneForm = new TDoneForm(&mainForm);
}
