#pragma once

class QFileDialog;
class QString;
class QWidget;

// Gives a control the name and description a screen reader reads. A combo box is named by
// what it chooses (it would read its current value otherwise) and its drop-down list after it.
void SetAccessibleText(QWidget *control, const QString &name, const QString &description);

// Names the combo boxes of Qt's own file dialog ("Look in", "Files of type").
void NameFileDialogControls(QFileDialog &dialog);
