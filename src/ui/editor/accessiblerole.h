#pragma once

#include <QAccessible>

class QTextEdit;
class QWidget;

// Gives a widget the role a screen reader announces, where Qt's own is wrong: a plain QWidget
// window reads as a "filler". Such a widget, unless a window, is named only by its own
// accessible name, never by the caption of the group box around it.
void SetAccessibleRole(QWidget *widget, QAccessible::Role role);

// A rich-text view whose text a screen reader reads as a person sees it. Qt hands a reader the
// document's own characters: U+FDD0 and U+FDD1 around tables and cells, U+2028 for a line
// break. This reads them as line breaks, and a no-break space as a space, at the same offsets.
// For views the user reads, not types in: the reader gets no editable-text interface.
void ReadAsPlainText(QTextEdit *view, QAccessible::Role role = QAccessible::EditableText);
