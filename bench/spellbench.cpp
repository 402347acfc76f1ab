// Spelling figures. Run a release build:
//   spellbench rows [N]                     check N generated French rows (default 200,000)
//   spellbench flags LANGID FILE...         rows with a flag in .lng or .mo files
// For a .mo file the translations are checked, or with LANGID 1033 the English originals.
#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"
#include "core/spelling/spellchecker.h"
#include "core/spelling/spellingrows.h"
#include "core/spelling/spelltokenizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The values of a language file's phrase sections, in stored form.
QStringList LngTexts(const QString &path)
{
    QStringList texts;
    const TIniFile32 ini(path);
    for (const QByteArray &section : ini.ReadSections()) {
        // Its values are not phrases and would distort the share of flagged rows.
        if (section == "General")
            continue;
        for (const QByteArray &key : ini.ReadSection(section))
            texts.append(QString::fromUtf8(ini.ReadString(section, key, QByteArray())));
    }
    return texts;
}

// The messages of a compiled gettext catalogue: originals or translations, each plural form
// on its own, the header left out.
QStringList MoTexts(const QString &path, bool originals)
{
    QFile file(path);
    // A file that can't be opened gives an empty list, which Flags reports as 0 rows before going
    // on with the next file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // Reads a little-endian 32-bit number at a byte offset. Past the end of the data it gives 0,
    // so a truncated file ends in zero lengths and skipped entries instead of a read outside the
    // buffer.
    const auto word = [&](qsizetype at) {
        return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0u;
    };
    // A catalogue written in big-endian order fails this comparison as well and yields no texts.
    if (word(0) != 0x950412de)
        return {};
    const quint32 count = word(8);
    // Both tables have entries of 8 bytes, a length and then an offset into the file. Entry 3 thus
    // has its length at table + 24 and its offset at table + 28.
    const quint32 table = word(originals ? 12 : 16);
    QStringList texts;
    for (quint32 i = 0; i < count; ++i) {
        // The header is the entry with an empty original. The test looks in the table of originals
        // even when translations are read, since the header's translation is not empty.
        if (word(word(12) + 8 * i) == 0)
            continue; // the header
        const quint32 length = word(table + 8 * i);
        const quint32 offset = word(table + 8 * i + 4);
        // A length of 0 is a message without translation. Widening the offset first keeps the sum
        // from wrapping at 32 bits, which could let an entry beyond the end pass.
        if (length == 0 || qsizetype(offset) + length > data.size())
            continue;
        QByteArray text = data.mid(offset, length);
        // A message context stands before its original, parted by this byte: "menu\x04Open" leaves
        // "Open".
        if (const qsizetype context = text.indexOf('\x04'); context >= 0)
            text = text.mid(context + 1);
        // Plural forms lie in one entry with a zero byte between them, so "file\0files" becomes
        // two texts.
        for (const QByteArray &form : text.split('\0'))
            if (!form.isEmpty())
                texts.append(QString::fromUtf8(form));
    }
    return texts;
}

// Checks each text of the files with one checker and keeps two kinds of count: rows with at least
// one misspelling, and how often each misspelled word occurred. Returns 1 without a dictionary,
// otherwise 0, however many rows were flagged.
int Flags(int langId, const QStringList &files)
{
    const auto checker = SpellChecker::forLanguage(langId);
    if (!checker) {
        std::fprintf(stderr, "no dictionary for %d\n", langId);
        return 1;
    }
    int rows = 0;
    int flagged = 0;
    QHash<QString, int> words;
    for (const QString &path : files) {
        // Whatever does not end in .lng is read as a compiled catalogue.
        const bool lng = path.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive);
        const QStringList texts = lng ? LngTexts(path) : MoTexts(path, langId == 1033);
        int fileFlagged = 0;
        for (const QString &text : texts) {
            // Only .lng values are in stored form with escapes. Catalogue texts already hold the
            // real characters and must not be decoded again.
            const QList<Misspelling> found = checker->check(lng ? DecodePhraseText(text) : text);
            ++rows;
            if (found.isEmpty())
                continue;
            // A row counts once here, even with several misspellings, while the word counts below
            // take each of them.
            ++flagged;
            ++fileFlagged;
            if (qEnvironmentVariableIsSet("SPELLBENCH_SHOW"))
                std::printf("  %s\n", qPrintable(text.simplified().left(160)));
            // A word not yet in the hash is inserted with 0 and then raised to 1.
            for (const Misspelling &m : found)
                ++words[m.word];
        }
        std::printf("%-40s %6lld rows %5d flagged\n", qPrintable(QFileInfo(path).fileName()),
                    (long long)texts.size(), fileFlagged);
    }
    std::printf("dictionary %s: %d rows, %d flagged (%.2f %%)\n",
                qPrintable(checker->dictionary().name), rows, flagged,
                rows ? 100.0 * flagged / rows : 0.0);
    // The count comes first in the pair because pairs compare by their first member, so the sort
    // goes by frequency.
    std::vector<std::pair<int, QString>> top;
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        top.emplace_back(it.value(), it.key());
    // Sorting through reverse iterators leaves the largest count at the front. Equal counts follow
    // the word, in descending order.
    std::sort(top.rbegin(), top.rend());
    std::printf("most flagged:");
    for (size_t i = 0; i < std::min<size_t>(top.size(), 40); ++i)
        std::printf(" %s(%d)", qPrintable(top[i].second), top[i].first);
    std::printf("\n");
    return 0;
}

// French UI texts of 30 to 90 characters with placeholders, accelerators and escapes, all
// distinct as the rows of one pair are.
void FillTable(PhraseTable &table, int rows)
{
    const QStringList parts = {
        QStringLiteral("&Enregistrer le fichier"), QStringLiteral("Voulez-vous vraiment supprimer"),
        QStringLiteral("cette entrée ?"),          QStringLiteral("Le fichier %s est introuvable"),
        QStringLiteral("Paramètres d'affichage"),  QStringLiteral("Impossible d'ouvrir %1"),
        QStringLiteral("\\nVérifiez le chemin"),   QStringLiteral("Thème de couleurs"),
        QStringLiteral("Fermer la fenêtre"),       QStringLiteral("Rechercher le suivant"),
        QStringLiteral("Options avancées"),        QStringLiteral("lignes sélectionnées")};
    table.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // The pairs of parts repeat after 12 * 12 = 144 rows, so the number is what keeps the
        // texts distinct. Row i = 14 takes part 2 and part (1 + 3) % 12 = 4. arg applies to the
        // last literal only, so a %1 within a part stays as a placeholder.
        const QString text = parts[i % parts.size()] + QLatin1Char(' ') +
                             parts[(i / parts.size() + 3) % parts.size()] +
                             QStringLiteral(" (%1)").arg(i);
        table.appendPhrase(QStringLiteral("Quelle %1").arg(i), text);
    }
}

int Rows(int rows)
{
    PhraseTable table;
    FillTable(table, rows);
    // Started after the table is filled, so that loadMs covers only getting the checker.
    QElapsedTimer timer;
    timer.start();
    const auto checker = SpellChecker::forLanguage(1036);
    if (!checker)
        return 1;
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;

    // Baseline: decode and find the words of every row, no dictionary.
    std::clock_t cpu = std::clock();
    timer.restart();
    const SpellTokenizer tokenizer("fr_FR");
    qsizetype words = 0;
    // Phrases are in rows 1 to phraseCount. The sum is printed below, which also keeps the loop
    // from being dropped.
    for (int row = 1; row <= table.phraseCount(); ++row)
        words += tokenizer.words(DecodePhraseText(table.target(row))).size();
    const double tokenizeMs = double(timer.nsecsElapsed()) / 1e6;
    const double tokenizeCpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;

    // On POSIX systems std::clock adds up the processor time of all threads, so the cpu figure can
    // exceed the wall time here. The ratio printed below compares cpu with cpu, which keeps the
    // number of cores out of it.
    cpu = std::clock();
    timer.restart();
    const QList<RowMisspellings> found = CheckTargetRows(table, *checker);
    const double checkMs = double(timer.nsecsElapsed()) / 1e6;
    const double checkCpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("%d rows, %lld words, dictionary load %.0f ms\n"
                "  words only, 1 thread:    %6.0f ms wall %6.0f ms cpu\n"
                "  full check, all cores:   %6.0f ms wall %6.0f ms cpu (%.2fx the words-only cpu)\n"
                "  %lld rows flagged\n",
                rows, (long long)words, loadMs, tokenizeMs, tokenizeCpuMs, checkMs, checkCpuMs,
                checkCpuMs / tokenizeCpuMs, (long long)found.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program's name. value(0) gives an empty string when no argument is left, so a bare
    // call falls through to the usage text.
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("rows"))
        return Rows(args.size() > 1 ? args[1].toInt() : 200000);
    // Needs a language and at least one file; with fewer arguments the usage text is printed and 2
    // returned.
    if (args.value(0) == QLatin1String("flags") && args.size() > 2)
        return Flags(args[1].toInt(), args.mid(2));
    std::fprintf(stderr, "usage: spellbench rows [N] | spellbench flags LANGID FILE...\n");
    return 2;
}
