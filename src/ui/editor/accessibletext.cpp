/*
 * Sets the name and description a screen reader reads on a control, and applies the same helper to
 * the two combo boxes inside Qt's file dialog.
 */
#include "accessibletext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QString>
#include <QWidget>

void SetAccessibleText(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The drop-down list is a widget of its own and needs its own name: "Look in" gives "Look
        // in list".
        combo->view()->setAccessibleName(name + QStringLiteral(" list"));
        combo->view()->setAccessibleDescription(description);
    }
}

void NameFileDialogControls(QFileDialog &dialog)
{
    // The dialog's own combo boxes read their current value; name them by what they choose.
    if (auto *folder = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo")))
        SetAccessibleText(folder, QStringLiteral("Look in"), QStringLiteral("The folder shown"));
    // The boxes are found by Qt's internal object names; a dialog without such a child is left
    // unchanged.
    if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        SetAccessibleText(types, QStringLiteral("Files of type"),
                          QStringLiteral("Which files the folder shows"));
}
