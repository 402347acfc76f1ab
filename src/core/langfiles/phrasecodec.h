#pragma once

#include <QString>

// Stored phrase texts keep line breaks, "=" and the backslash as backslash escapes:
//   \\ -> backslash, \n -> line break (CR LF in the panes), \~ -> "=", \r -> nothing.

// Every occurrence of `find` replaced, scanning left to right; replacement text is never
// scanned again. An empty `find` changes nothing.
QString WideReplaceAll(const QString &text, const QString &find, const QString &replacement);

// Pane text -> stored text.
QString EncodePhraseText(const QString &paneText);

// Stored text -> pane text. The passes run one after another over the whole text, so a
// backslash produced from "\\" is read again by the later passes.
QString DecodePhraseText(const QString &storedText);
