#pragma once

class TMainForm;

// Creates the program's other windows once, in their fixed order, owned by the main window:
// InfoForm, FindForm, ReplaceForm, SelectLangForm, PropertiesForm, DoneForm.
void CreateApplicationWindows(TMainForm &mainForm);
