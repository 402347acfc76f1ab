#include "privatehome.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

PrivateHome::PrivateHome() : m_dir(QDir::tempPath() + QStringLiteral("/glossmith-test-home-XXXXXX"))
{
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "Cannot make a private home for the tests in %s.\n",
                     qPrintable(QDir::tempPath()));
        std::exit(2);
    }
    const QString home = m_dir.path();
    const struct
    {
        const char *variable;
        const char *folder;
    } places[] = {{"HOME", ""},
                  {"XDG_CONFIG_HOME", "/.config"},
                  {"XDG_CACHE_HOME", "/.cache"},
                  {"XDG_DATA_HOME", "/.local/share"},
                  {"XDG_STATE_HOME", "/.local/state"},
                  {"XDG_RUNTIME_DIR", "/run"}};
    for (const auto &place : places) {
        const QString path = home + QLatin1String(place.folder);
        QDir().mkpath(path);
        qputenv(place.variable, QFile::encodeName(path));
    }
    // Locks go to the user's folder from the password database, whatever $HOME says.
    qputenv("GLOSSMITH_LOCK_FOLDER",
            QFile::encodeName(home + QStringLiteral("/.cache/glossmith/locks")));
    // The runtime folder must be private, or Qt warns and ignores it.
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
