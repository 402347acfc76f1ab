#include "trackingchoice.h"

#include "core/langfiles/inifile.h"

#include <QFileInfo>
#include <QUrl>

namespace {
const QByteArray Section = QByteArrayLiteral("Glossmith");

// The file alone names the key, as for the dictionary choice: the choice follows a folder
// that moved.
QByteArray KeyFor(const QString &targetFile)
{
    return QByteArrayLiteral("TrackSourceChanges.") +
           QUrl::toPercentEncoding(QFileInfo(targetFile).fileName());
}
} // namespace

bool TrackingChosen(const QString &settingsFile, const QString &targetFile)
{
    if (targetFile.isEmpty() || !QFileInfo::exists(settingsFile))
        return false;
    return TIniFile32(settingsFile).ReadBool(Section, KeyFor(targetFile), false);
}

void SetTrackingChosen(const QString &settingsFile, const QString &targetFile, bool on)
{
    if (targetFile.isEmpty())
        return;
    TIniFile32 ini(settingsFile);
    if (on)
        ini.WriteBool(Section, KeyFor(targetFile), true);
    else
        ini.DeleteKey(Section, KeyFor(targetFile));
}
