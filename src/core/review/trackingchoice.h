#pragma once

#include <QString>

// Whether the translator turned "Track Source Changes" on for one target file. It is kept in
// the settings file's own section [Glossmith] as "TrackSourceChanges.<file name>=1"; without
// that key tracking is on only where the record's folder exists.
bool TrackingChosen(const QString &settingsFile, const QString &targetFile);
// Remembers the choice; off leaves no key behind. Throws FileError naming the settings file.
void SetTrackingChosen(const QString &settingsFile, const QString &targetFile, bool on);
