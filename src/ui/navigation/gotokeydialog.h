#pragma once

#include <QDialog>

class KeyLookup;
class QCompleter;
class QLineEdit;
class QStringListModel;

// Asks for "section:key" or a bare key, completing from the key index as the user types.
class GoToKeyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GoToKeyDialog(QWidget *parent = nullptr);

    // The index the completion reads; must outlive the dialog's showing.
    void setLookup(const KeyLookup *lookup) { m_lookup = lookup; }

    QLineEdit *keyBox() const { return m_key; }
    QCompleter *completer() const { return m_completer; }
    QString typedKey() const;

    static constexpr int MaxCompletions = 50;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void complete(const QString &typed);

    const KeyLookup *m_lookup = nullptr;
    QLineEdit *m_key;
    QCompleter *m_completer;
    QStringListModel *m_candidates;
};

// The message for a key that is not there.
QString KeyNotFoundText(const QString &key);
