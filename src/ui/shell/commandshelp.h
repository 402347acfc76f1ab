#pragma once

#include <QString>

class QMainWindow;

// The help document's sections on the window's own menus and panels, made from the menus as
// they are, so the shortcuts listed are always the ones in effect: a section per menu that
// has commands of ours (the commands the help document describes itself are left out), then
// one per panel with the command that shows it.
QString CommandsHelp(const QMainWindow &window);
