#include "pretranslate.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "translationmemory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
const QByteArray General = QByteArrayLiteral("General");
}

int PretranslateFile(TranslationMemory &memory, const QString &sourcePath,
                     const QString &targetPath)
{
    if (!QFileInfo(targetPath).isFile()) {
        throw FileError(QStringLiteral("The target file \"%1\" does not exist.")
                            .arg(QDir::toNativeSeparators(targetPath)));
    }
    const TIniFile32 source(sourcePath);
    TIniFile32 target(targetPath);
    const int sourceLang = source.ReadInteger(General, "LangID", 0);
    const int targetLang = target.ReadInteger(General, "LangID", 0);

    QHash<QString, std::optional<QString>> known; // one lookup per distinct source text
    int filled = 0;
    TIniFile32::WriteBatch batch(target);
    for (const QByteArray &section : source.ReadSections()) {
        if (section.compare(General, Qt::CaseInsensitive) == 0)
            continue;
        for (const QByteArray &key : source.ReadSection(section)) {
            const QString text = DecodeUtf8(source.ReadString(section, key, {}));
            if (text.isEmpty() || !target.ReadString(section, key, {}).isEmpty())
                continue;
            auto found = known.find(text);
            if (found == known.end())
                found = known.insert(text, memory.exactTarget(sourceLang, targetLang, text));
            if (!*found)
                continue;
            target.WriteString(section, key, EncodeUtf8(**found));
            ++filled;
        }
    }
    batch.commit();
    return filled;
}
