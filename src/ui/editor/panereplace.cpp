/*
 * Swaps the whole text through a QTextCursor edit, since setPlainText would drop the undo history.
 */
#include "panereplace.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

void ReplacePaneText(QPlainTextEdit *pane, const QString &text)
{
    pane->setFocus();
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Empty text still removes the selection.
    cursor.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    cursor.endEditBlock();
    pane->setTextCursor(cursor);
}
