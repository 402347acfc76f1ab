#include "accessibletext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QString>
#include <QWidget>

void SetAccessibleText(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->view()->setAccessibleName(name + QStringLiteral(" list"));
        combo->view()->setAccessibleDescription(description);
    }
}
