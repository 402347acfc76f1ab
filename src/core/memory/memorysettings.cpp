/*
 * Reads the memory's settings from the settings file, writes back the panel's visibility, and
 * picks the database path from the environment, those settings or the default. A reading failure
 * is swallowed, while a writing failure reaches the caller.
 */
#include "memorysettings.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "translationmemory.h"

namespace {
const QByteArray Section = QByteArrayLiteral("Memory");
}

MemorySettings ReadMemorySettings(const QString &settingsFile)
{
    MemorySettings settings;
    try {
        // If opening throws, neither field has been assigned yet, so the struct goes back with its
        // defaults.
        const TIniFile32 ini(settingsFile);
        settings.suggestionsVisible = ini.ReadBool(Section, "SuggestionsPanel", false);
        settings.databasePath = QString::fromUtf8(ini.ReadString(Section, "Database", {}));
    } catch (const FileError &) {
        // The main settings reading reports an unreadable file; the defaults do here.
    }
    return settings;
}

void WriteSuggestionsVisible(const QString &settingsFile, bool visible)
{
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    ini.WriteBool(Section, "SuggestionsPanel", visible);
}

QString ChooseMemoryPath(const MemorySettings &settings)
{
    // A variable that is unset and one set to nothing both give an empty string here, so both fall
    // through to the settings.
    const QString fromEnvironment = qEnvironmentVariable("GLOSSMITH_MEMORY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!settings.databasePath.isEmpty())
        return settings.databasePath;
    return TranslationMemory::DefaultPath();
}
