#pragma once

#include <QString>

class QWidget;

// Message boxes as the logic asks for them: `flags` combine a button set (0 OK, 1 OK/Cancel,
// 3 Yes/No/Cancel, 4 Yes/No), an icon (0x10 stop, 0x20 question, 0x30 warning,
// 0x40 information) and the default button (0x100 second, 0x200 third). The result is the
// button's number: 1 OK, 2 Cancel, 6 Yes, 7 No. Esc and the close box answer Cancel, or No
// when there is no Cancel button.
int RunMessageBox(QWidget *parent, const QString &title, const QString &text, int flags);

namespace MessageBoxFlags {
enum : int
{
    Ok = 0x0,
    Stop = 0x10,
    Information = 0x40
};
}
