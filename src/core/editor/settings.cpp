#include "settings.h"

#include "core/langfiles/inifile.h"
#include "loadlanguagefiles.h"

namespace {
const QByteArray General = QByteArrayLiteral("General");

QString Remembered(const TIniFile32 &ini, const char *key, const QString &programFolder)
{
    const QString value = QString::fromUtf8(ini.ReadString(General, key, QByteArray()));
    // A bare name lives in the program folder; a path typed in by hand is honoured.
    return value.contains(QLatin1Char('/')) ? value : programFolder + value;
}
} // namespace

QString SettingsFilePath(const QString &programFile)
{
    const qsizetype slash = programFile.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = programFile.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name marks a hidden file, not an extension.
    if (dot > slash + 1)
        return programFile.left(dot) + QStringLiteral(".ini");
    return programFile + QStringLiteral(".ini");
}

QString FolderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

Settings ReadSettings(const QString &settingsFile, const QString &programFolder)
{
    const TIniFile32 ini(settingsFile);
    Settings settings;
    settings.SourceFileName = Remembered(ini, "SourceFile", programFolder);
    settings.TargetFileName = Remembered(ini, "TargetFile", programFolder);
    settings.Translate = ini.ReadBool(General, "Translate", false);
    return settings;
}

QString RememberedName(const QString &path, const QString &programFolder)
{
    // Only a file of the program folder goes by its bare name: one opened from another folder
    // would otherwise be looked for in the wrong one at the next start.
    if (programFolder.isEmpty() || FolderPart(path).isEmpty() || FolderPart(path) == programFolder)
        return FileNamePart(path);
    return path;
}

void WriteSettings(const QString &settingsFile, const QString &sourceFileName,
                   const QString &targetFileName, const QString &programFolder)
{
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    TIniFile32::WriteBatch batch(ini);
    ini.WriteString(General, "SourceFile", RememberedName(sourceFileName, programFolder).toUtf8());
    ini.WriteString(General, "TargetFile", RememberedName(targetFileName, programFolder).toUtf8());
    batch.commit();
}
