#pragma once

#include <QString>

// Where the settings file lives: beside the program file when its folder can be written
// (the rule; the program runs from any folder it is copied into), else, for a program
// installed under /usr, as "glossmith.ini" in the user's config folder.
struct SettingsLocation
{
    QString file;
    bool besideProgram = true;
};

// The name the editor and glossmith-cli both run under, so that both keep their data (the
// translation memory, the personal word lists, the recovery journals) in the one folder the
// system gives for it, ~/.local/share/Glossmith. Set it before any of those paths is asked for.
inline QString ApplicationName()
{
    return QStringLiteral("Glossmith");
}

// `configFolder` empty: the user's config folder from the system. A `programFile` that is a
// link counts as the program it leads to, so glossmith-cli (in bin, beside the link to the
// editor) and the editor (in lib/glossmith) share one settings file.
SettingsLocation ChooseSettingsLocation(const QString &programFile,
                                        const QString &configFolder = QString());

// With settings in the user's config folder, language files are looked for in the folder of
// the last pair: the folder of the remembered target (or source), else the home folder.
QString LastPairFolder(const QString &settingsFile);

// Remembers the pair with full paths (for settings away from the program folder).
// Throws FileError when the file cannot be written.
void WritePairPaths(const QString &settingsFile, const QString &sourceFile,
                    const QString &targetFile);
