#pragma once

#include "phrasefilter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// What the window remembers between runs, kept in a section of its own ("Window") of the
// settings file. With no such section every field keeps its default and the window opens as
// it always did.
struct WindowMemory
{
    bool present = false; // the section was in the file

    QByteArray geometry;  // the window's own saved geometry (opaque)
    QByteArray docks;     // the docks' saved state (opaque)
    QList<int> mainSplit; // widths beside Splitter1
    QList<int> paneSplit; // heights beside Splitter2

    bool filterShown = false;
    FilterSettings filter;

    bool showDecodedText = false;
    bool monospacedPanes = false;
    bool rowStates = false;

    // The last shown row of each pair, the most recent first. The key names the row so it is
    // found again after the source file gained or lost phrases.
    struct LastRow
    {
        QString source;
        QString target;
        int row = 0;
        QString key; // "section:key" of the row's first key
    };
    std::vector<LastRow> lastRows;

    static constexpr int MaxPairs = 20;

    // Puts the pair's row first, dropping an older entry of the same pair and the oldest
    // beyond MaxPairs.
    void rememberRow(const QString &source, const QString &target, int row, const QString &key);
    // The pair's entry, or nullptr. Paths compare exactly: the same files, not the same names.
    const LastRow *lastRow(const QString &source, const QString &target) const;
};

// Throws FileError when the settings file exists but cannot be read.
WindowMemory ReadWindowMemory(const QString &settingsFile);
// Writes the "Window" section; the rest of the file stays as it is. Throws FileError.
void WriteWindowMemory(const QString &settingsFile, const WindowMemory &memory);
