/*
 * Runs RunMessageBox with real modal boxes, which a ModalDriver answers from inside the call, and
 * compares the returned number and the recorded box with a table of flag values. The answer must
 * be queued before the call, because the call gives its result only after the box has been
 * answered. The second test measures the box from within the callback, while it is still open.
 */
#include "ui/editor/messagebox.h"
#include "modaldriver.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(MessageBox, FlagsGiveTheButtonsDefaultsIconsAndResultsTheLogicExpects)
{
    // The rows 0x104 and 0x124 differ only in bit 0x20 and in the icon expected, so between them
    // they pin that bit to the question icon.
    const struct
    {
        int flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        // The default button must be among the first two entries, because the Enter check below
        // looks no further.
        QList<std::pair<QMessageBox::StandardButton, int>> answers;
        int escape; // result of Esc
    } cases[] = {
        {0x23,
         QMessageBox::Question,
         QMessageBox::Yes,
         {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}},
         2},
        {0x104,
         QMessageBox::NoIcon,
         QMessageBox::No,
         {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}},
         7},
        {0x124,
         QMessageBox::Question,
         QMessageBox::No,
         {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}},
         7},
        {0x40, QMessageBox::Information, QMessageBox::Ok, {{QMessageBox::Ok, 1}}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        for (const auto &[button, result] : c.answers) {
            // A new driver for each answer starts with an empty record, so the size check below
            // counts this box alone.
            ModalDriver modals;
            modals.answer(button);
            EXPECT_EQ(
                RunMessageBox(nullptr, QStringLiteral("Glossmith"), QStringLiteral("Q?"), c.flags),
                result);
            ASSERT_EQ(modals.seen.size(), 1u);
            EXPECT_EQ(modals.seen[0].title, QStringLiteral("Glossmith"));
            EXPECT_EQ(modals.seen[0].icon, c.icon);
            EXPECT_EQ(modals.seen[0].defaultButton, c.defaultButton);
            // Comparing the whole set makes a surplus button fail as well as a missing one.
            QMessageBox::StandardButtons set;
            for (const auto &answer : c.answers)
                set |= answer.first;
            EXPECT_EQ(modals.seen[0].buttons, set);
        }
        ModalDriver modals;
        modals.then([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(
            RunMessageBox(nullptr, QStringLiteral("Glossmith"), QStringLiteral("Q?"), c.flags),
            c.escape);
        // Enter answers the default button.
        modals.then([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
        const int byDefault =
            RunMessageBox(nullptr, QStringLiteral("Glossmith"), QStringLiteral("Q?"), c.flags);
        // For 0x104 the first answer is Yes but the default is No, so the second entry's 7 is
        // expected. The row with one entry matches at once and never reads index 1.
        EXPECT_EQ(byDefault, c.answers.constFirst().first == c.defaultButton
                                 ? c.answers.constFirst().second
                                 : c.answers[1].second);
    }
}

// A short text must not make the box so narrow that the window manager cuts its title.
TEST(MessageBox, WideEnoughForItsTitle)
{
    ModalDriver modals;
    int width = 0;
    int titleWidth = 0;
    // If this callback never ran, both numbers would stay 0 and the check below would fail, as 0
    // is less than 150.
    modals.then([&](QWidget *box) {
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(QStringLiteral("Glossmith"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    RunMessageBox(nullptr, QStringLiteral("Glossmith"), QStringLiteral("No match found."), 0x40);
    EXPECT_GE(width, titleWidth + 150);
}
