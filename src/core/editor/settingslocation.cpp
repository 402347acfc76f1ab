#include "settingslocation.h"

#include "core/langfiles/inifile.h"
#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QByteArray General = QByteArrayLiteral("General");

bool Writable(const QString &folder)
{
    // Root may write anywhere; a folder without its owner's write bit counts as read-only all
    // the same, as for the language files.
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
}
} // namespace

SettingsLocation ChooseSettingsLocation(const QString &programFile, const QString &configFolder)
{
    // An install links bin/glossmith to the editor in lib/glossmith; glossmith-cli asks for the
    // editor beside itself in bin, and must be sent to the editor's own settings.
    const QFileInfo program(programFile);
    const QString editor =
        program.isSymLink() && program.exists() ? program.canonicalFilePath() : programFile;
    SettingsLocation location;
    location.file = SettingsFilePath(editor);
    if (Writable(FolderPart(editor)))
        return location;
    QString folder = configFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/glossmith");
    QDir().mkpath(folder);
    location.file = folder + QLatin1Char('/') + QFileInfo(location.file).fileName();
    location.besideProgram = false;
    return location;
}

QString LastPairFolder(const QString &settingsFile)
{
    const TIniFile32 ini(settingsFile);
    for (const char *key : {"TargetFile", "SourceFile"}) {
        const QString path = QString::fromUtf8(ini.ReadString(General, key, {}));
        const QString folder = FolderPart(path);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath() + QLatin1Char('/');
}

void WritePairPaths(const QString &settingsFile, const QString &sourceFile,
                    const QString &targetFile)
{
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    TIniFile32::WriteBatch batch(ini);
    for (const auto &[key, path] :
         {std::pair("SourceFile", sourceFile), {"TargetFile", targetFile}})
        ini.WriteString(General, key,
                        path.isEmpty() ? QByteArray()
                                       : QFileInfo(path).absoluteFilePath().toUtf8());
    batch.commit();
}
