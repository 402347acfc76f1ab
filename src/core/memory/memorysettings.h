#pragma once

#include <QString>

// The memory's own keys in the editor's settings file, section [Memory]: whether the
// Suggestions panel is shown ("SuggestionsPanel", 0 or 1) and, optionally, the database file
// ("Database"). Without the section everything is as it was before the memory came.
struct MemorySettings
{
    bool suggestionsVisible = false;
    QString databasePath; // empty: the default in the user's data folder
};

// Missing or unreadable file: the defaults.
MemorySettings ReadMemorySettings(const QString &settingsFile);

// Throws FileError when the file cannot be written.
void WriteSuggestionsVisible(const QString &settingsFile, bool visible);

// The database to use: $GLOSSMITH_MEMORY, else the settings' path, else the default.
QString ChooseMemoryPath(const MemorySettings &settings);
