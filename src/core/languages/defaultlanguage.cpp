/*
 * Works out language identifiers from POSIX locale settings. The environment and the system's
 * locale files go through the same variable lookup, and the value found is canonicalised by ICU
 * and turned into a number. Zero means that no language was found and sends the caller on to its
 * next source, ending at 1033.
 */
#include "defaultlanguage.h"

#include <QFile>
#include <QHash>

#include <unicode/uloc.h>

namespace {

const char *const LocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

int LangIdFromVariables(const std::function<QByteArray(const char *)> &lookup)
{
    for (const char *variable : LocaleVariables) {
        const QByteArray value = lookup(variable);
        // The first non-empty variable decides even when it names no language: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives 0, not 1031.
        if (!value.isEmpty())
            return LangIdFromLocaleName(value);
    }
    return 0;
}

// NAME=value lines of a shell-style locale file; quotes around the value are dropped.
QHash<QByteArray, QByteArray> ReadLocaleFile(const QString &path)
{
    QHash<QByteArray, QByteArray> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        QByteArray line = raw.trimmed();
        if (line.startsWith("export "))
            line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith('#') || eq <= 0)
            continue;
        QByteArray value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A later assignment of the same name replaces the earlier one, as in a shell.
        values.insert(line.left(eq).trimmed(), value);
    }
    return values;
}

} // namespace

int LangIdFromLocaleName(const QByteArray &name)
{
    // Without canonicalising, "de_DE.UTF-8" reads as plain "de" (7) instead of 1031.
    char canonical[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(name.constData(), canonical, sizeof canonical, &status);
    // U_FAILURE does not cover this warning, but without the closing NUL the next call would read
    // past the buffer.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return 0;
    return int(uloc_getLCID(canonical) & 0xFFFF);
}

int UserDefaultLangIDFrom(const std::function<QByteArray(const char *)> &environment,
                          int systemDefault)
{
    const int langId = LangIdFromVariables(environment);
    return langId != 0 ? langId : systemDefault;
}

int SystemDefaultLangIDFrom(const QStringList &localeFiles)
{
    for (const QString &path : localeFiles) {
        const QHash<QByteArray, QByteArray> values = ReadLocaleFile(path);
        const int langId =
            LangIdFromVariables([&values](const char *name) { return values.value(name); });
        // A file that names no language does not end the search.
        if (langId != 0)
            return langId;
    }
    return 1033;
}

int PreferredTargetLangID(int userDefault, int systemDefault)
{
    if (userDefault != 1031)
        return userDefault;
    if (systemDefault != 1031)
        return systemDefault;
    return 1033;
}
