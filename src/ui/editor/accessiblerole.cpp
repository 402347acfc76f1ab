/*
 * Gives widgets a chosen accessible role by marking them with dynamic properties, which an
 * accessibility factory reads when Qt asks for a widget's interface. Apply() installs the factory,
 * writes the properties and only then queries, because the query itself may build the interface
 * from them. Marked text views asked to be read as plain text get a text reader, other marked
 * widgets a role-and-name wrapper, and unmarked ones are left to Qt. The interfaces keep no text:
 * they ask the widget at each call.
 */
#include "accessiblerole.h"

#include <QAccessibleWidget>
#include <QTextCursor>
#include <QTextEdit>

#include <mutex>

namespace {
// The role asked for; a view's text is read as plain text too.
const char *const RoleProperty = "glossmithAccessibleRole";
const char *const PlainProperty = "glossmithPlainAccessibleText";

// Offsets run from 0 to characterCount(), which is also the document's last cursor position. The
// methods that place a cursor clamp into that range, because QTextCursor refuses a position
// outside the document.
class PlainTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    PlainTextAccessible(QTextEdit *view, QAccessible::Role role) : QAccessibleWidget(view, role) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is a second base class, so the pointer must be adjusted to that base
        // here; the caller gets a bare void pointer.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = view()->isReadOnly();
        state.editable = !view()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return view()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    // toPlainText() maps each internal character to one character, so offsets stay those of
    // the document's cursor positions.
    QString text(int startOffset, int endOffset) const override
    {
        return view()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(view()->toPlainText().size()); }

    // A QTextEdit has at most one selection, so only index 0 can have a range; any other index, or
    // no selection, gives 0 and 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = view()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        cursor.clearSelection();
        view()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        // The first call moves anchor and caret together, the second only the caret: in a text of
        // 10 characters, 4 to 50 selects 4 to 10.
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(clamped(position));
        view()->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(clamped(offset));
        QRect rect = view()->cursorRect(cursor);
        const QString text = view()->toPlainText();
        // cursorRect() is only as wide as the caret, so it is widened to the character's advance;
        // at the end of the text, where no character follows, it keeps the caret's width.
        if (offset >= 0 && offset < text.size())
            rect.setWidth(view()->fontMetrics().horizontalAdvance(text.at(offset)));
        return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        // cursorForPosition() gives the nearest position even for a point outside, so such points
        // are turned away first.
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return view()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        QTextCursor cursor(view()->document());
        // The end is scrolled to first and the start last, so the start is in view when the range
        // is taller than the viewport. The view's own caret is left at the start, with nothing
        // selected.
        cursor.setPosition(clamped(endIndex));
        view()->setTextCursor(cursor);
        view()->ensureCursorVisible();
        cursor.setPosition(clamped(startIndex));
        view()->setTextCursor(cursor);
        view()->ensureCursorVisible();
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // No run of text is set apart for a reader.
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return {};
    }

private:
    QTextEdit *view() const { return static_cast<QTextEdit *>(widget()); }
    int clamped(int offset) const { return qBound(0, offset, characterCount()); }
};

// A widget read by the role asked for. Inside a group box Qt would read the box's caption as
// its name too; a container so named repeats the caption, so it has only a name of its own.
class RoleAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text kind) const override
    {
        // A widget without an accessible name of its own gets an empty name here.
        if (kind == QAccessible::Name && !widget()->isWindow())
            return widget()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
};

// A null answer lets Qt go on to its other ways of making an interface. The plain reader is made
// only after the cast to QTextEdit succeeds, since its view() casts without a check.
QAccessibleInterface *RoleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    const auto asked = QAccessible::Role(role.toInt());
    if (auto *view = qobject_cast<QTextEdit *>(widget);
        view && widget->property(PlainProperty).toBool())
        return new PlainTextAccessible(view, asked);
    return new RoleAccessible(widget, asked);
}

void InstallFactory()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&RoleFactory); });
}
} // namespace

namespace {
// Qt keeps the interface it made first (a name set earlier makes one); that one goes, so the
// next question gets ours.
void Apply(QWidget *widget, QAccessible::Role role, bool plain)
{
    InstallFactory();
    widget->setProperty(RoleProperty, int(role));
    widget->setProperty(PlainProperty, plain);
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    // Role and kind are fixed when an interface is made, so a cached one is kept only if both
    // match; ReadAsPlainText() after SetAccessibleRole() on the same view replaces it.
    const bool ours = made && made->role() == role &&
                      (plain ? dynamic_cast<PlainTextAccessible *>(made) != nullptr
                             : dynamic_cast<RoleAccessible *>(made) != nullptr);
    if (made && !ours)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
} // namespace

void SetAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    Apply(widget, role, false);
}

void ReadAsPlainText(QTextEdit *view, QAccessible::Role role)
{
    Apply(view, role, true);
}
