#pragma once

#include <QString>

class QMainWindow;

// The help document's sections made from the menus as they are, so the shortcuts listed are
// always the ones in effect: a table of every shortcut, a page per feature (featureshelp.h)
// naming its commands by their menu paths and keys, a section per menu that has commands of
// ours (the commands the help document describes itself are left out), then one per panel
// with the command that shows it.
QString CommandsHelp(const QMainWindow &window);
