#include "gotokeydialog.h"

#include "core/navigation/keylookup.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QVBoxLayout>

QString KeyNotFoundText(const QString &key)
{
    return QStringLiteral("The key \"%1\" is not in the source file.").arg(key);
}

GoToKeyDialog::GoToKeyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GoToKeyDialog"));
    setWindowTitle(QStringLiteral("Go to Key"));
    auto *label = new QLabel(QStringLiteral("&Key (section:key or key):"), this);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("KeyBox"));
    label->setBuddy(m_key);
    m_candidates = new QStringListModel(this);
    m_completer = new QCompleter(m_candidates, this);
    // The candidates are chosen by the index already; the completer only shows them.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_key->setCompleter(m_completer);
    // The completer eats the Enter that closes its list; the user meant "go" all the same.
    m_completer->popup()->installEventFilter(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_key);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_key, &QLineEdit::textEdited, this, &GoToKeyDialog::complete);
    resize(360, sizeHint().height());
}

bool GoToKeyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Runs before the completer, which then puts a chosen candidate into the box; the
        // dialog closes once that is done.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

QString GoToKeyDialog::typedKey() const
{
    return m_key->text().trimmed();
}

void GoToKeyDialog::complete(const QString &typed)
{
    m_candidates->setStringList(m_lookup ? m_lookup->completions(typed, MaxCompletions)
                                         : QStringList());
    if (!typed.trimmed().isEmpty())
        m_completer->complete();
}
