#pragma once

#include <QIcon>

// The marks of View > Row States in the grid's first column. Each state has a shape of its
// own as well as a colour, so the marks read without colour, and a dark outline on a light
// fill (or the reverse) keeps them visible on light and dark themes alike.
enum RowMark : unsigned
{
    MarkUntranslated = 1,   // hollow circle
    MarkProblems = 2,       // triangle
    MarkChanged = 4,        // square
    MarkFromMemory = 8,     // diamond
    MarkSourceChanged = 16, // circular arrow: the source changed since the translation was
                            // confirmed
};

// The icon of a combination of marks, the shapes side by side in a fixed order; a blank one
// of the same size for none, so that every row's text starts at the same place. Icons are made once
// per combination.
QIcon RowMarksIcon(unsigned marks);

// The width and height of such an icon, for the grid's icon size.
QSize RowMarksIconSize();

// One mark alone in an icon of one shape's size: the grid shows a changed source with it even
// without Row States. No mark: a blank icon of that size.
QIcon SingleRowMarkIcon(RowMark mark);
