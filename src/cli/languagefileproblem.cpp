/*
 * Tests a path in steps, from file facts to a full reading by TIniFile32, and returns the message
 * of the first test that fails. An empty string means that all passed.
 */
#include "languagefileproblem.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"

#include <QFileInfo>

QString LanguageFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The file \"%1\" was not found.").arg(path);
    // A FIFO would block the reading, and a folder has no lines.
    if (!info.isFile())
        return QStringLiteral("\"%1\" is not a file.").arg(path);
    if (info.size() == 0)
        return QStringLiteral("The file \"%1\" is empty: it is no language file.").arg(path);
    try {
        const TIniFile32 store(path);
        // Comes before the section test: sections read ahead of the NUL could otherwise let a cut
        // file pass.
        if (store.TruncatedAtNul()) {
            return QStringLiteral("The file \"%1\" holds a NUL byte: it is no language file (it "
                                  "may be saved as UTF-16, or not be text at all).")
                .arg(path);
        }
        if (store.ReadSections().isEmpty()) {
            return QStringLiteral("The file \"%1\" has no [section]: it is no language file.")
                .arg(path);
        }
    } catch (const FileError &error) {
        // A failed reading becomes a message too, so callers handle one kind of answer.
        return error.message();
    }
    return {};
}
