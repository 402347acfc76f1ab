#pragma once

#include <QString>

// The editor's settings file: section "General" with "SourceFile", "TargetFile" and
// "Translate". The files of the program folder are remembered by name and looked for there on
// the next start; a pair opened from another folder keeps its whole paths.
struct Settings
{
    QString SourceFileName; // full path as it will be used
    QString TargetFileName;
    bool Translate = false;
};

// The settings file of a program file: its extension replaced by ".ini", or ".ini" appended
// when the name has no extension ("glossmith" -> "glossmith.ini").
QString SettingsFilePath(const QString &programFile);

// The folder part of a path, ending in "/".
QString FolderPart(const QString &path);

// Reads the settings. A value without "/" (an empty one too) gets the program folder put in
// front of it; a value with "/" is used unchanged. Missing file or keys give the defaults.
// Throws FileError when the file exists but cannot be read.
Settings ReadSettings(const QString &settingsFile, const QString &programFolder);

// How a pair's file is remembered: its bare name when it lies in `programFolder` (or no
// folder is given), else its whole path.
QString RememberedName(const QString &path, const QString &programFolder);

// Writes the two paths as `RememberedName` gives them ("SourceFile" first). "Translate" is
// never written, so a value set by hand survives. Throws FileError when the file cannot be
// written.
void WriteSettings(const QString &settingsFile, const QString &sourceFileName,
                   const QString &targetFileName, const QString &programFolder = QString());
