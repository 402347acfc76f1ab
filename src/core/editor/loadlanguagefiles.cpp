#include "loadlanguagefiles.h"

#include "selectcell.h"
#include "toolkit.h"
#include "editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/editor/ownvalues.h"
#include "core/langfiles/utf8.h"

#include <QFileInfo>
#include <QHash>

#include <future>
#include <optional>

namespace {

const QByteArray General = "General";

// The [General] values one load produces. Every load starts from these clean values, so no
// file ever receives another file's language ID, name or host version.
struct GeneralValues
{
    QByteArray hostVersion;
    int sourceLangID = 0;
    QString sourceLangName;
    int targetLangID = 0;
    QString targetLangName;
};

QString readLangName(const TIniFile32 &store, const QString &path)
{
    return DecodeUtf8(store.ReadString(General, "LangName", LangNameFromFileName(path).toUtf8()));
}

// The leading run of digits and points, split at its point; false when it is no number
// (empty, or more than one point).
bool leadingNumber(const QByteArray &version, QByteArrayView &whole, QByteArrayView &fraction)
{
    qsizetype end = 0;
    while (end < version.size() &&
           ((version[end] >= '0' && version[end] <= '9') || version[end] == '.'))
        ++end;
    const QByteArrayView run = QByteArrayView(version).first(end);
    if (run.isEmpty() || run.count('.') > 1 || run == ".")
        return false;
    const qsizetype point = run.indexOf('.');
    whole = point < 0 ? run : run.first(point);
    fraction = point < 0 ? QByteArrayView() : run.sliced(point + 1);
    while (!whole.isEmpty() && whole.front() == '0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == '0')
        fraction.chop(1);
    return true;
}

// Exact comparison of two decimal numbers of any length: whole parts by length, then digit
// by digit; fractions digit by digit. Floating point would call 3.5 and 3.50000000000000001
// equal.
int compareDecimal(QByteArrayView wholeA, QByteArrayView fractionA, QByteArrayView wholeB,
                   QByteArrayView fractionB)
{
    if (wholeA.size() != wholeB.size())
        return wholeA.size() < wholeB.size() ? -1 : 1;
    if (const int c = wholeA.compare(wholeB); c != 0)
        return c;
    return fractionA.compare(fractionB);
}

// Tells the toolkit that a load began and, however it ends, that it ended.
class LoadReport
{
public:
    LoadReport(Toolkit &toolkit, const QString &source, const QString &target) : m_toolkit(toolkit)
    {
        m_toolkit.loadStarted(source, target);
    }
    ~LoadReport() { m_toolkit.loadEnded(); }
    LoadReport(const LoadReport &) = delete;
    LoadReport &operator=(const LoadReport &) = delete;

private:
    Toolkit &m_toolkit;
};

// The row of each distinct source text; only the load looks texts up. Kept by the texts'
// hashes: most texts are new, and comparing hashes spares reading each row's text, far away
// in memory. A text whose hash an earlier, different text has is kept by the text itself.
class SourceRows
{
public:
    SourceRows(const PhraseTable &table, qsizetype expected) : m_table(table)
    {
        m_rowByHash.reserve(expected);
    }

    // The row of `text`, or 0 when it has none yet; then add() gives it one.
    int find(const QString &text)
    {
        m_hash = qHash(text, m_seed);
        const auto known = m_rowByHash.constFind(m_hash);
        m_hashTaken = known != m_rowByHash.cend();
        if (!m_hashTaken)
            return 0;
        if (m_table.source(*known) == text)
            return *known;
        return m_rowOfText.value(text, 0);
    }
    void add(const QString &text, int row)
    {
        if (m_hashTaken)
            m_rowOfText.insert(text, row);
        else
            m_rowByHash.insert(m_hash, row);
    }

private:
    const PhraseTable &m_table;
    const size_t m_seed = QHashSeed::globalSeed(); // files cannot aim at collisions
    QHash<size_t, int> m_rowByHash;
    QHash<QString, int> m_rowOfText;
    size_t m_hash = 0;
    bool m_hashTaken = false;
};

// Reads both files at once, the target on a second thread: most of a large load is reading
// and splitting lines, and the two files do not depend on each other. A failure of the
// source is reported first, as a reading one after the other would.
struct ReadFiles
{
    std::unique_ptr<TIniFile32> source;
    std::unique_ptr<TIniFile32> target;
    // What the target held when read, to notice changes made on disk by other programs.
    DiskSnapshot targetOnDisk;
};

// The target's store and its snapshot, from one read of the file.
std::pair<std::unique_ptr<TIniFile32>, DiskSnapshot> readTarget(const QString &path)
{
    auto store = std::make_unique<TIniFile32>(path);
    // A missing file has no bytes; a store stopped at a NUL holds only those before it.
    DiskSnapshot snapshot = store->TruncatedAtNul() || !QFileInfo::exists(path)
                                ? DiskSnapshot::Take(path)
                                : DiskSnapshot::OfFile(path, store->BytesRead());
    return {std::move(store), std::move(snapshot)};
}

ReadFiles readBoth(const QString &sourcePath, const QString &targetPath)
{
    std::future<std::pair<std::unique_ptr<TIniFile32>, DiskSnapshot>> target;
    if (!targetPath.isEmpty())
        target = std::async(std::launch::async, [&targetPath] { return readTarget(targetPath); });
    std::unique_ptr<TIniFile32> source;
    std::exception_ptr sourceError;
    try {
        source = std::make_unique<TIniFile32>(sourcePath);
    } catch (...) {
        sourceError = std::current_exception();
    }
    ReadFiles files;
    std::exception_ptr targetError;
    try {
        if (target.valid())
            std::tie(files.target, files.targetOnDisk) = target.get();
    } catch (...) {
        targetError = std::current_exception();
    }
    if (sourceError)
        std::rethrow_exception(sourceError);
    if (targetError)
        std::rethrow_exception(targetError);
    files.source = std::move(source);
    return files;
}

} // namespace

QString FileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString LangNameFromFileName(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString JoinPath(const QString &folder, const QString &name)
{
    QString result = folder;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
}

bool CompareVersions(const QByteArray &sourceVersion, const QByteArray &targetVersion)
{
    if (sourceVersion.isEmpty() || targetVersion.isEmpty())
        return false;
    QByteArrayView sourceWhole, sourceFraction, targetWhole, targetFraction;
    if (!leadingNumber(sourceVersion, sourceWhole, sourceFraction) ||
        !leadingNumber(targetVersion, targetWhole, targetFraction))
        return false;
    return compareDecimal(targetWhole, targetFraction, sourceWhole, sourceFraction) > 0;
}

bool LoadLanguageFiles(EditingState &state, Toolkit &toolkit, const QString &sourcePath,
                       const QString &targetPath)
{
    toolkit.processMessages();
    std::optional<BusyCursor> busy(std::in_place, toolkit);
    std::optional<LoadReport> report(std::in_place, toolkit, sourcePath, targetPath);

    toolkit.loadProgress(LoadStage::Reading, 0, 1);
    ReadFiles files = readBoth(sourcePath, targetPath);
    const TIniFile32 &source = *files.source;
    const TIniFile32 *target = files.target.get();
    toolkit.loadProgress(LoadStage::Reading, 1, 1);

    if (target) {
        const QByteArray sourceVersion = source.ReadString(General, "Tellora", {});
        const QByteArray targetVersion = target->ReadString(General, "Tellora", {});
        if (CompareVersions(sourceVersion, targetVersion)) {
            const int answer = toolkit.messageBox(
                QStringLiteral("Version of target file is newer.\nSome text phrases could get "
                               "lost.\n\nContinue anyway?"),
                MessageBox::YesNoDefaultNo);
            if (answer != MessageBox::Yes)
                return false;
        }
    }

    GeneralValues general;
    general.sourceLangName = DecodeUtf8(LangNameFromFileName(sourcePath).toUtf8());
    if (target) {
        general.targetLangID = target->ReadInteger(General, "LangID", 0);
        general.targetLangName = readLangName(*target, targetPath);
    } else {
        general.targetLangID = state.TargetLangID;
        general.targetLangName = state.TargetLangName;
    }

    // Build the new table aside, so a failure leaves the editing state as it was.
    PhraseTable table;
    PhraseKeyIndex index;
    QSet<int> malformedTargetKeys;
    // Keys that met the row of an earlier key, with a readable translation of their own.
    std::vector<std::pair<int, QByteArray>> sharedKeyValues;
    int untranslated = 0;
    // Every source line may be a phrase key.
    const qsizetype sourceLines = source.LineCount();
    index.reserve(size_t(sourceLines));
    table.reserve(int(sourceLines));
    std::optional<SourceRows> sourceRows(std::in_place, table, sourceLines);
    qint64 linesDone = 0;
    // A section repeated under several headers is one section to every reader: visit each
    // name once, or a file of N repeated headers costs N times its keys.
    QSet<QByteArray> visited;
    for (const QByteArray &section : source.ReadSections()) {
        const QByteArray name = section.toLower(); // the store's lookup folds case likewise
        if (visited.contains(name))
            continue;
        visited.insert(name);
        if (section.compare(General, Qt::CaseInsensitive) == 0) {
            general.hostVersion = source.ReadString(General, "Tellora", {});
            general.sourceLangID = source.ReadInteger(General, "LangID", 0);
            general.sourceLangName = readLangName(source, sourcePath);
            continue;
        }
        const auto pairs = source.ReadSectionPairs(section);
        for (const auto &[keyName, value] : pairs) {
            const QString text = DecodeUtf8(value);
            if (text.isEmpty())
                continue;
            const QByteArray key = keyName.toByteArray();

            const QByteArrayView targetValue =
                target ? target->ValueView(section, key) : QByteArrayView();
            const QString translation = DecodeUtf8(targetValue);
            if (!targetValue.isEmpty() && translation.isEmpty())
                malformedTargetKeys.insert(int(index.size()));

            int row = sourceRows->find(text);
            if (row == 0) {
                row = table.appendPhrase(text, translation);
                sourceRows->add(text, row);
                if (translation.isEmpty())
                    ++untranslated;
            } else {
                if (table.target(row).isEmpty() && !translation.isEmpty()) {
                    // The first key of a shared text had no translation: a later one fills
                    // the row, so the save does not erase that translation.
                    table.setTarget(row, translation);
                    --untranslated;
                }
                if (!translation.isEmpty())
                    sharedKeyValues.emplace_back(int(index.size()), targetValue.toByteArray());
            }
            index.push_back({section, key, row - 1});
        }
        linesDone += qint64(pairs.size()) + 1;
        toolkit.loadProgress(LoadStage::Merging, std::min(linesDone, qint64(sourceLines)),
                             sourceLines);
    }
    sourceRows.reset();
    files.source.reset();
    files.target.reset();

    if (table.phraseCount() == 0) {
        throw FileError(QStringLiteral("The source file \"%1\" holds no text phrase to translate.")
                            .arg(sourcePath));
    }

    table.setHeader(general.sourceLangName, general.targetLangName);
    table.markLoaded();
    OwnTargetValues ownValues = FindOwnTargetValues(table, index, std::move(sharedKeyValues));
    state.PhraseTable.swap(table);
    state.PhraseKeyIndex = std::move(index);
    state.MalformedTargetKeys = std::move(malformedTargetKeys);
    state.OwnTargetValues = std::move(ownValues);
    state.History.clear();
    state.UntranslatedCount = untranslated;
    state.HostVersion = general.hostVersion;
    state.SourceLangID = general.sourceLangID;
    state.SourceLangName = general.sourceLangName;
    state.TargetLangID = general.targetLangID;
    state.TargetLangName = general.targetLangName;
    state.TargetModified = false;
    state.TargetOnDisk = std::move(files.targetOnDisk);

    toolkit.setMenuItemEnabled(MenuItem::GermanEnglish,
                               state.SourceLangID == 1031 && state.TargetLangID == 1033);
    toolkit.setMenuItemEnabled(MenuItem::GermanFrench,
                               state.SourceLangID == 1031 && state.TargetLangID == 1036);
    toolkit.setPaneCaptions(state.SourceLangName, state.TargetLangName);
    toolkit.loadProgress(LoadStage::Showing, 0, 1);
    toolkit.tableReset();

    toolkit.setSourcePaneText(QString());
    toolkit.setTargetPaneText(QString());
    state.CurrentRow = -1;
    toolkit.setStatusText(0, QString::number(state.PhraseTable.phraseCount()) +
                                 QStringLiteral(" text phrases"));
    report.reset();
    busy.reset();
    WideGridEditorSelectCell(state, toolkit, 1);

    if (!state.MalformedTargetKeys.isEmpty()) {
        const PhraseKey &first = state.PhraseKeyIndex[size_t(*std::min_element(
            state.MalformedTargetKeys.cbegin(), state.MalformedTargetKeys.cend()))];
        toolkit.showMessage(
            QStringLiteral("The target file \"%1\" holds %2 value(s) that cannot be read, the "
                           "first in section [%3], key \"%4\": they are not valid UTF-8, or hold "
                           "characters in 4-byte UTF-8 (emoji, for example), which language "
                           "files cannot carry.\n\nThey are shown as empty and stay unchanged "
                           "in the file until you translate them.")
                .arg(targetPath, QString::number(state.MalformedTargetKeys.size()),
                     QString::fromUtf8(first.section), QString::fromUtf8(first.key)));
    }
    return true;
}
