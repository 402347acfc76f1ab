#include "messagebox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {
// Room a title bar takes besides the title: window icon, three buttons and margins.
constexpr int TitleBarExtra = 200;

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonChoice> ButtonsFor(int flags)
{
    switch (flags & 0xF) {
    case 1:
        return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 3:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    default:
        return {{QMessageBox::Ok, 1}};
    }
}

QMessageBox::Icon IconFor(int flags)
{
    switch (flags & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

int RunMessageBox(QWidget *parent, const QString &title, const QString &text, int flags)
{
    const std::vector<ButtonChoice> buttons = ButtonsFor(flags);
    QMessageBox box(IconFor(flags), title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    QMessageBox::StandardButtons set;
    for (const ButtonChoice &choice : buttons)
        set |= choice.button;
    box.setStandardButtons(set);
    const size_t defaultIndex = std::min(size_t((flags >> 8) & 0xF), buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex].button);
    // Without a Cancel button Esc and the close box answer No (or OK).
    const bool hasCancel = set.testFlag(QMessageBox::Cancel);
    box.setEscapeButton(hasCancel ? QMessageBox::Cancel : buttons.back().button);
    // The window manager cuts a title that does not fit ("G…th"): keep the box wide enough for
    // its title beside the title bar's icon and buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(title) + TitleBarExtra;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const ButtonChoice &choice : buttons)
        if (clicked == box.button(choice.button))
            return choice.result;
    return hasCancel ? 2 : buttons.back().result;
}
