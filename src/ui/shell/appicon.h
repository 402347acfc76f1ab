#pragma once

#include <QIcon>
#include <QPixmap>

// The editor's icon, drawn here: two overlapping speech bubbles, one for each language.
QPixmap GlossmithPixmap(int size);
QIcon GlossmithIcon();
