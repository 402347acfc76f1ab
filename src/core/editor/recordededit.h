#pragma once

#include <QString>

class EditorSession;

// Collects every change made to the editing state while it lives into one undoable step,
// named `what`: the row texts set through SetTargetText, UntranslatedCount, and the target's
// LangID and LangName. When it ends the step goes into the history, unless nothing changed.
//
// Scopes nest: an inner scope joins the outermost one, so a command made of other commands
// (a translation run that commits the pane, say) is one step.
class RecordedEdit
{
public:
    RecordedEdit(EditorSession &state, const QString &what);
    ~RecordedEdit();
    RecordedEdit(const RecordedEdit &) = delete;
    RecordedEdit &operator=(const RecordedEdit &) = delete;

private:
    EditorSession &m_state;
};

// Sets a row's target text (in its stored, escaped form) and notes the change in the open
// step; without an open step the change is a step of its own, named `what`. A text equal to
// the row's present one changes nothing. With tracking on the row's keys are confirmed, unless
// the text is only the present one as the pane gives it back. The caller brings
// UntranslatedCount, TargetModified and the grid up to date.
void SetTargetText(EditorSession &state, int row, const QString &text,
                   const QString &what = QString());

// Puts a row's target text into the table and notes the row as changed for the recovery
// journal. Every change of a row's text after the load goes through here (SetTargetText,
// Undo and Redo); it records no undo step.
void StoreTargetText(EditorSession &state, int row, const QString &text);

// Names of the steps the existing commands record.
namespace StepName {
inline QString Typing()
{
    return QStringLiteral("Typing");
}
inline QString Replace()
{
    return QStringLiteral("Replace");
}
inline QString ReplaceAll()
{
    return QStringLiteral("Replace All");
}
inline QString TranslationRun()
{
    return QStringLiteral("Translation Run");
}
inline QString Properties()
{
    return QStringLiteral("Properties");
}
inline QString RevertRow()
{
    return QStringLiteral("Revert Row");
}
} // namespace StepName
