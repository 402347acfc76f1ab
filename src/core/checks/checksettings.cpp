/*
 * Carries the check switches and the length ratio between an engine and the settings file. Both
 * directions walk engine.ids(), so checks of other subsystems must be added to the engine before
 * either call to take part.
 */
#include "checksettings.h"

#include "checkengine.h"
#include "core/langfiles/inifile.h"

#include <QFileInfo>

namespace {
const QByteArray LengthRatioKey = QByteArrayLiteral("LengthRatio");
}

void ReadCheckSettings(const QString &settingsFile, CheckEngine &engine)
{
    if (!QFileInfo::exists(settingsFile))
        return;
    const TIniFile32 ini(settingsFile);
    for (const QString &id : engine.ids()) {
        const QByteArray key = id.toUtf8();
        const QByteArray value = ini.ReadString(ChecksSection, key, QByteArray()).trimmed();
        // Any non-empty value but "0" switches the check on. A missing or empty one leaves the
        // engine's current switch, which need not be the default.
        if (!value.isEmpty())
            engine.setEnabled(id, value != "0");
    }
    bool ok = false;
    const double ratio =
        ini.ReadString(ChecksSection, LengthRatioKey, QByteArray()).trimmed().toDouble(&ok);
    if (ok && ratio > 0)
        engine.options.lengthRatio = ratio;
}

void WriteCheckSettings(const QString &settingsFile, const CheckEngine &engine)
{
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    TIniFile32::WriteBatch batch(ini);
    for (const QString &id : engine.ids()) {
        if (engine.isSwitched(id))
            ini.WriteString(ChecksSection, id.toUtf8(), engine.isEnabled(id) ? "1" : "0");
        else if (!ini.ReadString(ChecksSection, id.toUtf8(), QByteArray()).isEmpty())
            ini.DeleteKey(ChecksSection, id.toUtf8());
    }
    if (engine.options.lengthRatio != CheckOptions().lengthRatio) {
        // QByteArray::number() keeps six significant digits by default, so 2.3456789 is stored as
        // 2.34568.
        ini.WriteString(ChecksSection, LengthRatioKey,
                        QByteArray::number(engine.options.lengthRatio));
    } else if (!ini.ReadString(ChecksSection, LengthRatioKey, QByteArray()).isEmpty()) {
        ini.DeleteKey(ChecksSection, LengthRatioKey);
    }
    batch.commit();
}
