// lngbench: generates language files and times the editor's own load and save code on them.
//
//   lngbench gen N DIR                 writes DIR/German.lng (N phrase keys) and DIR/English.lng
//   lngbench load-save SOURCE TARGET   loads the pair (Yes to the version question), saves the
//                                      target in place, prints the time of each phase
//
//   lngbench gen-repeated N R DIR      writes a master whose section [S] holds N keys and is
//                                      then repeated R times as an empty "[S]" header
//   lngbench update-all DIR [--newer yes|no]   see updateallbench.h
//   lngbench export-po DIR OUT                 see updateallbench.h
//
// Further commands are added by the other benchmarks of this folder.

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"
#include "headlesstoolkit.h"
#include "updateallbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <sys/resource.h>

namespace {

const char *const Words[] = {"Datei",  "öffnen",   "speichern", "Fenster", "schließen",
                             "Größe",  "Ansicht",  "Einfügen",  "Löschen", "Bild",
                             "Suchen", "Ersetzen", "Drucken",   "Hilfe",   "Über",
                             "Zeile",  "Spalte",   "Tabelle",   "Wert",    "Einstellung"};
const char *const English[] = {"File",   "open",   "save",    "Window", "close",   "Size",   "View",
                               "Insert", "Delete", "Picture", "Find",   "Replace", "Print",  "Help",
                               "About",  "Line",   "Column",  "Table",  "Value",   "Setting"};

// Deterministic phrase number i: a few words, sometimes with a line break, an "=" or a path.
QByteArray phrase(const char *const *words, quint32 i, bool withEscapes)
{
    QRandomGenerator rng(i * 2654435761u + 17);
    QByteArray text;
    const int count = 2 + int(rng.bounded(6));
    for (int w = 0; w < count; ++w) {
        if (w)
            text += ' ';
        text += words[rng.bounded(20)];
    }
    text += ' ' + QByteArray::number(i);
    if (withEscapes) {
        switch (i % 10) {
        case 3:
            text += "\\nZeile 2";
            break;
        case 5:
            text += " \\~ 5";
            break;
        case 7:
            text += " C:\\\\Programme";
            break;
        default:
            break;
        }
    }
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int generate(int n, const QString &dir)
{
    QDir().mkpath(dir);
    QByteArray german = "[General]\r\nTellora=3.5\r\nLangID=1031\r\nLangName=Deutsch\r\n";
    QByteArray english = "[General]\r\nTellora=3.5\r\nLangID=1033\r\nLangName=English\r\n";
    const int sections = std::max(1, n / 500);
    int key = 0;
    for (int s = 0; s < sections; ++s) {
        const QByteArray header = "\r\n[Section" + QByteArray::number(s) + "]\r\n";
        german += header;
        english += header;
        const int keys = n / sections + (s < n % sections ? 1 : 0);
        for (int k = 0; k < keys; ++k, ++key) {
            // Every 20th key repeats an earlier text, as shared texts do.
            const quint32 textNo = (key % 20 == 19) ? quint32(key / 2) : quint32(key);
            const QByteArray name = "Key" + QByteArray::number(key);
            german += name + '=' + phrase(Words, textNo, true) + "\r\n";
            // About two thirds translated.
            if (key % 3 != 2)
                english += name + '=' + phrase(English, textNo, true) + "\r\n";
        }
    }
    if (!writeFile(QDir(dir).filePath("German.lng"), german) ||
        !writeFile(QDir(dir).filePath("English.lng"), english))
        return 1;
    std::printf("wrote %d keys: German.lng %lld bytes, English.lng %lld bytes\n", n,
                static_cast<long long>(german.size()), static_cast<long long>(english.size()));
    return 0;
}

int generateRepeated(int n, int repeats, const QString &dir)
{
    QDir().mkpath(dir);
    QByteArray german = "[General]\r\nTellora=3.5\r\nLangID=1031\r\n[S]\r\n";
    QByteArray english = "[General]\r\nTellora=3.5\r\nLangID=1033\r\n[S]\r\n";
    for (int k = 0; k < n; ++k) {
        const QByteArray name = "K" + QByteArray::number(k);
        german += name + '=' + phrase(Words, quint32(k), false) + "\r\n";
        english += name + '=' + phrase(English, quint32(k), false) + "\r\n";
    }
    for (int r = 0; r < repeats; ++r)
        german += "[S]\r\n";
    if (!writeFile(QDir(dir).filePath("German.lng"), german) ||
        !writeFile(QDir(dir).filePath("English.lng"), english))
        return 1;
    std::printf("wrote [S] with %d keys and %d repeated headers: German.lng %lld bytes\n", n,
                repeats, static_cast<long long>(german.size()));
    return 0;
}

long peakRssKiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes when each stage of the load begins, for the breakdown of its time.
class StageClock : public HeadlessToolkit
{
public:
    using HeadlessToolkit::HeadlessToolkit;
    QElapsedTimer clock;
    qint64 stageStart[3] = {-1, -1, -1};
    qint64 ended = -1;
    void loadStarted(const QString &, const QString &) override { clock.start(); }
    void loadProgress(LoadStage stage, qint64, qint64) override
    {
        qint64 &start = stageStart[int(stage)];
        if (start < 0)
            start = clock.nsecsElapsed();
    }
    void loadEnded() override { ended = clock.nsecsElapsed(); }
};

int loadSave(const QString &source, const QString &target)
{
    EditorSession state;
    StageClock toolkit(state, MessageBox::Yes);
    toolkit.echo = true;
    state.doc().setFileNames(source, target);
    QElapsedTimer timer;
    timer.start();
    try {
        if (!LoadLanguageFiles(state, toolkit, source, target)) {
            std::fprintf(stderr, "load declined\n");
            return 1;
        }
    } catch (const FileError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const qint64 loadNs = timer.nsecsElapsed();
    timer.restart();
    if (!SaveTargetLanguage(state, toolkit, false))
        return 1;
    const qint64 saveNs = timer.nsecsElapsed();
    std::printf("phrases %d keys %zu load %.1f ms (read %.1f, merge %.1f, show %.1f) save %.1f ms "
                "peak RSS %ld MiB\n",
                state.doc().PhraseTable().phraseCount(), state.doc().PhraseKeyIndex().size(),
                loadNs / 1e6, (toolkit.stageStart[1] - toolkit.stageStart[0]) / 1e6,
                (toolkit.stageStart[2] - toolkit.stageStart[1]) / 1e6,
                (toolkit.ended - toolkit.stageStart[2]) / 1e6, saveNs / 1e6, peakRssKiB() / 1024);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: lngbench gen N DIR | load-save SOURCE TARGET\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "gen")
        return generate(args[1].toInt(), args[2]);
    if (args.size() == 4 && args[0] == "gen-repeated")
        return generateRepeated(args[1].toInt(), args[2].toInt(), args[3]);
    if (args.size() == 3 && args[0] == "load-save")
        return loadSave(args[1], args[2]);
    if (!args.isEmpty() && args[0] == "update-all")
        return UpdateAllBench(args.mid(1));
    if (!args.isEmpty() && args[0] == "export-po")
        return ExportPoBench(args.mid(1));
    return usage();
}
