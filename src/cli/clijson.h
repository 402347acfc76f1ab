#pragma once

#include <QByteArray>
#include <QString>

class QJsonDocument;

// The document as UTF-8 JSON that every strict reader accepts. The table's texts are UTF-16
// and may hold a lone surrogate (a language file can carry one); Qt writes it as an escape
// such as "\ud800", which is no character and which strict readers reject. Each lone surrogate
// becomes U+FFFD, the replacement character; everything else is Qt's own output.
QByteArray ValidJson(const QJsonDocument &document, bool indented = true);

// The same repair on JSON text Qt wrote.
QByteArray ReplaceLoneSurrogateEscapes(const QByteArray &json);

// Texts in JSON are texts, as the panes show them, never in the file's escaped form: a stored
// text goes through the phrase codec, and line breaks are plain "\n".
QString JsonText(const QString &storedText);
// A decoded text's CR LF line breaks as plain "\n".
QString PlainLineBreaks(QString text);
