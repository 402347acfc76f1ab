/*
 * Answers a tool-tip event on an item view's viewport here, from the item under the mouse; other
 * widgets only get a duration and then show their hint themselves.
 */
#include "hinttime.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {
bool ShowItemHint(QAbstractItemView *view, QHelpEvent *event, int milliseconds)
{
    const QModelIndex index = view->indexAt(event->pos());
    const QString text = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
    // Hides a hint left from another item; returning true keeps the view from answering as well.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index),
                       milliseconds);
    return true;
}
} // namespace

bool ApplyHintTime(QObject *watched, QEvent *event, int milliseconds)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // An item view shows the hints of its items itself, without a display time.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget->parentWidget());
        view && view->viewport() == widget) {
        return ShowItemHint(view, static_cast<QHelpEvent *>(event), milliseconds);
    }
    // Negative is Qt's default, so a duration set on the widget itself stays.
    if (widget->toolTipDuration() < 0)
        widget->setToolTipDuration(milliseconds);
    return false;
}
