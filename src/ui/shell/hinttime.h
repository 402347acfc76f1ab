#pragma once

class QEvent;
class QObject;

// Gives every hint of the application the same display time: a widget's own hint through its
// tool-tip duration, an item view's hints (which the view shows itself) shown here.
// Call for each QEvent::ToolTip; returns true when the event was handled.
bool ApplyHintTime(QObject *watched, QEvent *event, int milliseconds);
