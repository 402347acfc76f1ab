#pragma once

#include <QString>

#include <functional>

// The help document's page per feature of ours: what it is for, how to reach it by keyboard and
// where its files live. A page names a command by its action's object name in braces
// ("{GoToKey1}"); `command` gives how the window shows that command now (menu path and keys),
// so a changed caption or shortcut changes the page too. A name it does not know stays in
// braces, for a test to find.
QString FeaturesHelp(const std::function<QString(const QString &name)> &command);
