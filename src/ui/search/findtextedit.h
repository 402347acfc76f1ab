#pragma once

#include <QLineEdit>

// A single-line edit whose text is never selected when it gets the focus, so tabbing into it
// or opening its dialog again leaves the caret at the end of the kept text.
class FindTextEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (hasSelectedText())
            deselect();
    }
};
