#pragma once

#include <QByteArray>
#include <QString>

// The text that goes between the address prefix and suffix for a stored source text: the
// escapes and the characters a query cannot carry are rewritten in a fixed order of 17
// replacements, and the result is taken to the 8-bit code page. Nothing else is
// percent-encoded.
QByteArray EncodeQueryText(const QString &storedSource);

// An answer cut out of a translation page, as the text to show in the target pane: "\N"
// and "\n" become line feeds, a line feed in the page becomes a space, and "=" is kept as
// its escape "\~" (which the pane then shows as it stands).
QString AnswerPaneText(const QByteArray &data);
