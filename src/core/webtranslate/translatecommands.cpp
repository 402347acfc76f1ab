/*
 * Runs the two translation menu commands through one shared helper. The helper reads the server
 * address from the settings file on each click, appends the command's path and hands over to
 * TranslateEmptyPhrases with the common page markers. An unreadable settings file or an empty
 * address ends in a message and no request.
 */
#include "translatecommands.h"

#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "translaterun.h"
#include "webfetcher.h"

namespace {

void RunCommand(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                const QString &settingsFile, const char *path)
{
    // Tested before the settings are read, so a click during a run brings up no message either.
    if (WebData1.Collecting())
        return;
    QByteArray server;
    try {
        server = ReadTranslateServer(settingsFile);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return;
    }
    if (server.isEmpty()) {
        toolkit.showMessage(
            QStringLiteral("No translation server is set. Nothing was sent.\n\nAdd the key "
                           "TranslateServer with the page's scheme and host (for example "
                           "TranslateServer=http://127.0.0.1:5000) to the section [General] "
                           "of the settings file\n%1")
                .arg(settingsFile));
        return;
    }
    // The query text is the last part of the address, hence the empty suffix.
    TranslateEmptyPhrases(state, toolkit, WebData1, ResultScanFirst, ResultScanFrom, ResultScanTo,
                          server + path, QByteArray());
}

} // namespace

QByteArray ReadTranslateServer(const QString &settingsFile)
{
    const TIniFile32 settings(settingsFile);
    QByteArray server = settings.ReadString("General", "TranslateServer", QByteArray()).trimmed();
    // The paths begin with "/", so "host//" is cut to "host" to get a single slash at the join. A
    // value of only slashes ends up empty and counts as no server.
    while (server.endsWith('/'))
        server.chop(1);
    return server;
}

void GermanEnglish1Click(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                         const QString &settingsFile)
{
    RunCommand(state, toolkit, WebData1, settingsFile, GermanEnglishPath);
}

void GermanFrench1Click(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                        const QString &settingsFile)
{
    RunCommand(state, toolkit, WebData1, settingsFile, GermanFrenchPath);
}
