#pragma once

class QPlainTextEdit;
class QString;

// Puts `text` (decoded, line breaks as CR LF or LF) in place of the pane's whole text as one
// edit, as if typed: the pane is marked modified, one undo in the pane brings the old text
// back, and the caret ends after the new text. The pane takes the focus.
void ReplacePaneText(QPlainTextEdit *pane, const QString &text);
