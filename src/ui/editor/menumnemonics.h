#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

// An Alt+letter for every menu and entry, so that each command is reached from the keyboard.
// The visible caption stays as it was: only an "&" goes in front of the chosen character.

// The caption with "&" before the first character of a word that `taken` lacks, else before
// any such letter or digit, else (all taken) before its first letter; a literal "&" is kept as
// "&&" (and "&&" stays as it is). A caption that already has a mnemonic comes back unchanged. The
// chosen character (lower case) joins `taken`.
QString WithMnemonic(const QString &caption, QString &taken);

// The caption as shown: "&" markers removed, "&&" as "&".
QString WithoutMnemonic(const QString &caption);

// Gives the menu bar's titles and every entry of its menus (and their submenus) a mnemonic,
// again whenever a menu is about to show, so entries added or renamed later get one too.
// F10 in the bar's window opens the first menu. Installs HighlightFirstEntries too.
void InstallMnemonics(QMenuBar *bar);

// Context menus of the whole program open with their first entry highlighted, so that Enter
// acts at once. Once per program; later calls do nothing.
void HighlightFirstEntries();
