#pragma once

#include <QString>
#include <QStringView>

// Reports are read in CI logs, which obey commands at the start of a line ("::error::",
// "::stop-commands::"), and in terminals, which obey escape sequences. A text taken from a
// file never reaches a report with a character that could break a line or send a command:
// C0 and C1 controls, DEL, U+2028 and U+2029. The one escaping every report writer uses.
enum class LogEscape
{
    // "\n", "\r", "\t", other characters as "\u001B": for lines people read.
    Text,
    // Every such character as "\u001B" except LF, for JSON text as Qt wrote it: Qt escapes
    // the C0 controls inside strings, so a raw LF there is the document's own line break.
    Json,
};

QString EscapeForLog(QStringView text, LogEscape style = LogEscape::Text);
