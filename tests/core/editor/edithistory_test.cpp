#include "core/editor/edithistory.h"

#include <gtest/gtest.h>

namespace {

EditStep RowStep(int row, const QString &before, const QString &after)
{
    EditStep step;
    step.what = QStringLiteral("Typing");
    step.rows.push_back({row, before, after});
    return step;
}

// The clean index follows the saved state through pushes, undo, redo and trimming.
TEST(EditHistory, CleanIndexFollowsTheSavedState)
{
    EditHistory history;
    EXPECT_TRUE(history.isClean());
    history.push(RowStep(1, "", "a"));
    history.push(RowStep(2, "", "b"));
    EXPECT_FALSE(history.isClean());
    history.setClean();
    history.stepBack();
    EXPECT_FALSE(history.isClean());
    EXPECT_EQ(history.redoText(), "Typing");
    history.stepForward();
    EXPECT_TRUE(history.isClean());

    // A new step after undoing past the save makes the saved state unreachable.
    history.stepBack();
    history.push(RowStep(3, "", "c"));
    EXPECT_FALSE(history.cleanIndex().has_value());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.count(), 2);
}

TEST(EditHistory, OldestStepsGoPastTheStepOrByteLimit)
{
    EditHistory history;
    history.setLimits(3, EditHistory::MaxBytes);
    for (int i = 1; i <= 5; ++i)
        history.push(RowStep(i, "", QString::number(i)));
    EXPECT_EQ(history.count(), 3);
    EXPECT_EQ(history.undoStep().rows[0].row, 5);
    // The load state (clean index 0) left with the first step.
    EXPECT_FALSE(history.cleanIndex().has_value());

    // A byte limit below one large step keeps that newest step.
    EditHistory small;
    small.push(RowStep(1, "", "x"));
    small.setClean();
    small.setLimits(EditHistory::MaxSteps, 1000);
    small.push(RowStep(2, "", QString(2000, QLatin1Char('y'))));
    EXPECT_EQ(small.count(), 1);
    EXPECT_EQ(small.index(), 1);
    // The saved state is the one before the step that stayed: still one Undo away.
    EXPECT_EQ(small.cleanIndex(), 0);
    EXPECT_EQ(small.bytes(), small.undoStep().bytes());
}

} // namespace
