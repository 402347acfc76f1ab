/*
 * Keeps the dictionary locale picked for a target file in the settings file, and lists the
 * dictionaries there are to pick from. Reading and writing go through the same KeyFor, so a stored
 * choice is found again under an equal file name. The folder scan depends on neither.
 */
#include "dictionarychoice.h"

#include "core/langfiles/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {
const QByteArray Section = QByteArrayLiteral("Glossmith");

// The key names the file alone, so the choice follows a folder that moved; characters an
// INI key cannot hold ("=", "[", ";", blanks) are escaped.
QByteArray KeyFor(const QString &targetFile)
{
    // "My File.lng" gives "Dictionary.My%20File.lng"; equal names in two folders share one key.
    return QByteArrayLiteral("Dictionary.") +
           QUrl::toPercentEncoding(QFileInfo(targetFile).fileName());
}
} // namespace

QString ChosenDictionary(const QString &settingsFile, const QString &targetFile)
{
    // The empty result also stands for "no choice", which SpellChecker::forLanguage answers by
    // going to the language's locale.
    if (targetFile.isEmpty() || !QFileInfo::exists(settingsFile))
        return {};
    return QString::fromUtf8(TIniFile32(settingsFile).ReadString(Section, KeyFor(targetFile), {}))
        .trimmed();
}

void SetChosenDictionary(const QString &settingsFile, const QString &targetFile,
                         const QString &locale)
{
    if (targetFile.isEmpty())
        return;
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    const QByteArray key = KeyFor(targetFile);
    // Going back to the language's own leaves no key behind.
    if (locale.isEmpty())
        ini.DeleteKey(Section, key);
    else
        ini.WriteString(Section, key, locale.toUtf8());
}

std::vector<DictionaryFile> ListDictionaries(const QStringList &folders)
{
    std::vector<DictionaryFile> found;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affixes =
            dir.entryList({QStringLiteral("*.aff")}, QDir::Files, QDir::Name);
        for (const QString &aff : affixes) {
            const QString name = QFileInfo(aff).completeBaseName();
            const QString path = dir.filePath(name);
            // Only complete pairs enter `found`, so an .aff lacking its .dic does not block the
            // same name in a later folder.
            const bool known = std::any_of(found.begin(), found.end(),
                                           [&](const DictionaryFile &d) { return d.name == name; });
            if (!known && QFileInfo::exists(path + QStringLiteral(".dic")))
                found.push_back({name, path});
        }
    }
    // Names are unique by now, so the order does not depend on the folders.
    std::sort(found.begin(), found.end(),
              [](const DictionaryFile &a, const DictionaryFile &b) { return a.name < b.name; });
    return found;
}
