/*
 * Runs two commands over a folder of .lng files. One times the editor's own update through an
 * EditorSession and a HeadlessToolkit; the other reads the files with TIniFile32 and writes them
 * as gettext catalogues. For the export, the master's keys are collected once, and that list
 * drives the template and then each target's catalogue. Both return 2 on wrong arguments, 1 when
 * the work stops short and 0 otherwise.
 */
#include "updateallbench.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "core/languages/listfiles.h"
#include "core/languages/updateall.h"
#include "headlesstoolkit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QByteArray PoString(const QByteArray &text)
{
    QByteArray quoted = text;
    // Backslashes are doubled first; the other way round, the backslash put before each quote
    // would be doubled too. The text a\b"c becomes "a\\b\"c".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray PoEntry(const QByteArray &context, const QByteArray &id, const QByteArray &str)
{
    return "msgctxt " + PoString(context) + "\nmsgid " + PoString(id) + "\nmsgstr " +
           PoString(str) + "\n\n";
}

// The entry with an empty msgid is the catalogue's header; its charset lets the values go out as
// raw UTF-8 bytes.
const QByteArray PoHeader = "msgid \"\"\nmsgstr \"\"\n"
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                            "\"Content-Transfer-Encoding: 8bit\\n\"\n\n";

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, since write() returns the number of bytes taken, or
    // -1.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The master's phrase keys as the loader takes them: non-empty values that are valid UTF-8.
struct MasterKey
{
    QByteArray section, key, text;
};

std::vector<MasterKey> MasterKeys(const TIniFile32 &master)
{
    std::vector<MasterKey> keys;
    for (const QByteArray &section : master.ReadSections()) {
        if (section.compare("General", Qt::CaseInsensitive) == 0)
            continue;
        for (const QByteArray &key : master.ReadSection(section)) {
            const QByteArray value = master.ReadString(section, key, {});
            // Decoding only decides whether the key counts; the bytes are kept as read.
            if (!DecodeUtf8(value).isEmpty())
                keys.push_back({section, key, value});
        }
    }
    return keys;
}

} // namespace

int UpdateAllBench(const QStringList &args)
{
    if (args.size() != 1 &&
        !(args.size() == 3 && args[1] == "--newer" && (args[2] == "yes" || args[2] == "no"))) {
        std::fprintf(stderr, "usage: lngbench update-all DIR [--newer yes|no]\n");
        return 2;
    }
    // With one argument the test ends before args[2], which does not exist then.
    const bool yes = args.size() == 1 || args[2] == "yes";
    EditorSession state;
    state.ProgramFolder = JoinPath(QFileInfo(args[0]).absoluteFilePath(), QString());
    HeadlessToolkit toolkit(state, yes ? MessageBox::Yes : MessageBox::No);
    toolkit.echo = true;
    // Counted before the timer starts, so this listing is not in the measured time.
    const qsizetype files = ListFiles(JoinPath(state.ProgramFolder, "*.lng")).size();

    bool done = false;
    QElapsedTimer timer;
    timer.start();
    const bool completed = UpdateAllLanguageFiles(state, toolkit, [&] { done = true; });
    const qint64 ns = timer.nsecsElapsed();
    // DONE needs both the return value and the callback; the exit status follows the return value
    // alone.
    std::printf("update-all: %lld files listed, %s in %.1f ms\n", static_cast<long long>(files),
                completed && done ? "DONE" : "stopped", ns / 1e6);
    return completed ? 0 : 1;
}

int ExportPoBench(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lngbench export-po DIR OUT\n");
        return 2;
    }
    const QString dir = args[0];
    const QString out = args[1];
    QDir().mkpath(out);
    const QString masterPath = JoinPath(dir, "German.lng");
    const TIniFile32 master(masterPath);
    const std::vector<MasterKey> keys = MasterKeys(master);

    QByteArray pot = PoHeader;
    // An empty msgstr marks the message as untranslated. Key Ok in section Main gets the context
    // "Main:Ok", which keeps equal texts under different keys apart.
    for (const MasterKey &k : keys)
        pot += PoEntry(k.section + ':' + k.key, k.text, {});
    if (!WriteBytes(JoinPath(out, "German.pot"), pot))
        return 1;

    int written = 0;
    for (const QString &name : ListFiles(JoinPath(dir, "*.lng"))) {
        // The master is skipped in any letter case, or it would get a catalogue of its own.
        if (name.toUpper() == QStringLiteral("GERMAN.LNG"))
            continue;
        const TIniFile32 target(JoinPath(dir, name));
        // Keys the target lacks or leaves empty are not in its catalogue: msgmerge adds them
        // from the template, as the load and save add them to the language file.
        QByteArray po = PoHeader;
        for (const MasterKey &k : keys) {
            const QByteArray value = target.ReadString(k.section, k.key, {});
            if (!value.isEmpty())
                po += PoEntry(k.section + ':' + k.key, k.text, value);
        }
        // The first failed write ends the export; catalogues already written stay in OUT.
        if (!WriteBytes(JoinPath(out, LangNameFromFileName(name) + ".po"), po))
            return 1;
        ++written;
    }
    std::printf("export-po: %zu messages in German.pot, %d .po files\n", keys.size(), written);
    return 0;
}
