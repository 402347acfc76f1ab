#pragma once

#include <QByteArray>
#include <QString>

class EditorSession;
class Toolkit;
class WebFetcher;

// Captions of the two items of the "Translate" menu. The loader enables each one for its
// pair of language identifiers.
inline constexpr char GermanEnglishCaption[] = "German -> English [altavista]";
inline constexpr char GermanFrenchCaption[] = "German ->French [altavista]";

// The markers around the answer on the translation page.
inline constexpr char ResultScanFirst[] = "</head>";
inline constexpr char ResultScanFrom[] = "<div id=result_box dir=ltr>";
inline constexpr char ResultScanTo[] = "</div>";

// Paths that follow the base address; the query text goes at the end.
inline constexpr char GermanEnglishPath[] = "/translate_t?langpair=de|en&text=";
inline constexpr char GermanFrenchPath[] = "/translate_t?langpair=de|fr&text=";

// The base address of the translation page (scheme and host, e.g. http://127.0.0.1:5000),
// from the key "TranslateServer" in section "General" of the settings file, trimmed and
// without a trailing "/". Empty when the key is missing or empty. Throws FileError when the
// settings file exists but cannot be read.
QByteArray ReadTranslateServer(const QString &settingsFile);

// The menu commands. Each reads the base address from the settings file and runs
// TranslateEmptyPhrases; without an address it says so, naming the settings file, and sends
// nothing. Do nothing while a run is in progress.
void GermanEnglish1Click(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                         const QString &settingsFile);
void GermanFrench1Click(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                        const QString &settingsFile);
