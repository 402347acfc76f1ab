#include "languagepair.h"

#include "core/document/ownvalues.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/filenames.h"
#include "core/langfiles/utf8.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <future>
#include <optional>

namespace {

const QByteArray General = "General";

QString readLangName(const TIniFile32 &store, const QString &path)
{
    return DecodeUtf8(store.ReadString(General, "LangName", LangNameFromFileName(path).toUtf8()));
}

// The row of each distinct source text; only the load looks texts up. Kept by the texts'
// hashes: most texts are new, and comparing hashes spares reading each row's text, far away
// in memory. A text whose hash an earlier, different text has is kept by the text itself.
// Texts are compared as their UTF-8 bytes: a well-formed text has one form only.
class SourceRows
{
public:
    SourceRows(const PhraseTable &table, qsizetype expected) : m_table(table)
    {
        m_rowByHash.reserve(expected);
    }

    // The row of `text`, or 0 when it has none yet; then add() gives it one.
    int find(QByteArrayView text)
    {
        m_hash = qHash(text, m_seed);
        const auto known = m_rowByHash.constFind(m_hash);
        m_hashTaken = known != m_rowByHash.cend();
        if (!m_hashTaken)
            return 0;
        if (m_table.sourceUtf8(*known) == text)
            return *known;
        return m_rowOfText.value(text.toByteArray(), 0);
    }
    void add(QByteArrayView text, int row)
    {
        if (m_hashTaken)
            m_rowOfText.insert(text.toByteArray(), row);
        else
            m_rowByHash.insert(m_hash, row);
    }

private:
    const PhraseTable &m_table;
    const size_t m_seed = QHashSeed::globalSeed(); // files cannot aim at collisions
    QHash<size_t, int> m_rowByHash;
    QHash<QByteArray, int> m_rowOfText;
    size_t m_hash = 0;
    bool m_hashTaken = false;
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

// The key's line in the target and, where its value is the row's text, the value's column.
void NoteTargetPlace(const TIniFile32 &target, const QByteArray &section, const QByteArray &key,
                     QByteArrayView translation, QByteArrayView rowText, KeyPlace &place)
{
    const TIniFile32::KeyLine line = target.FindKey(section, key);
    place.targetLine = int(line.number);
    if (line.number == 0 || translation.isEmpty() || translation != rowText)
        return;
    const QByteArrayView value = target.ValueView(section, key);
    const qsizetype offset = value.data() - line.text.data();
    place.targetColumn = int(QString::fromUtf8(line.text.first(offset)).size()) + 1;
}

} // namespace

QByteArray LanguageFiles::sourceVersion() const
{
    return source ? source->ReadString(General, "Tellora", {}) : QByteArray();
}

QByteArray LanguageFiles::targetVersion() const
{
    return target ? target->ReadString(General, "Tellora", {}) : QByteArray();
}

// Most of a large load is reading and splitting lines, and the two files do not depend on
// each other.
LanguageFiles ReadLanguageFiles(const QString &sourcePath, const QString &targetPath)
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
    LanguageFiles files;
    files.sourcePath = sourcePath;
    files.targetPath = targetPath;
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

LanguagePair MergeLanguageFiles(LanguageFiles files, int newTargetLangID,
                                const QString &newTargetLangName,
                                const std::function<void(qint64, qint64)> &merged)
{
    const TIniFile32 &source = *files.source;
    const TIniFile32 *target = files.target.get();
    // Every load starts from clean values, so no file ever receives another file's language
    // ID, name or host version.
    LanguagePair pair;
    pair.sourceLangName = DecodeUtf8(LangNameFromFileName(files.sourcePath).toUtf8());
    if (target) {
        pair.targetLangID = target->ReadInteger(General, "LangID", 0);
        pair.targetLangName = readLangName(*target, files.targetPath);
    } else {
        pair.targetLangID = newTargetLangID;
        pair.targetLangName = newTargetLangName;
    }

    PhraseTable &table = pair.table;
    PhraseKeyIndex &index = pair.index;
    // The rows' texts stay views into the files' bytes.
    table.keepBytes(source.BytesRead());
    if (target)
        table.keepBytes(target->BytesRead());
    index.keepBytes(source.BytesRead());
    // Keys that met the row of an earlier key, with a readable translation of their own.
    std::vector<std::pair<int, QByteArray>> sharedKeyValues;
    // Every source line may be a phrase key.
    const qsizetype sourceLines = source.LineCount();
    index.reserve(size_t(sourceLines));
    table.reserve(int(sourceLines));
    std::optional<SourceRows> sourceRows(std::in_place, table, sourceLines);
    qint64 linesDone = 0;
    std::vector<qsizetype> sourceLineNumbers;
    // A section repeated under several headers is one section to every reader: visit each
    // name once, or a file of N repeated headers costs N times its keys.
    QSet<QByteArray> visited;
    for (const QByteArray &section : source.ReadSections()) {
        const QByteArray name = section.toLower(); // the store's lookup folds case likewise
        if (visited.contains(name))
            continue;
        visited.insert(name);
        if (section.compare(General, Qt::CaseInsensitive) == 0) {
            pair.hostVersion = source.ReadString(General, "Tellora", {});
            pair.sourceLangID = source.ReadInteger(General, "LangID", 0);
            pair.sourceLangName = readLangName(source, files.sourcePath);
            continue;
        }
        sourceLineNumbers.clear();
        const auto pairs =
            source.ReadSectionPairs(section, files.keyPlaces ? &sourceLineNumbers : nullptr);
        for (size_t p = 0; p < pairs.size(); ++p) {
            const auto &[keyName, value] = pairs[p];
            if (value.isEmpty() || !IsWellFormedUtf8(value))
                continue;
            // Not copied: the lookups into the target only read it, and the index keeps an
            // offset into the source's bytes.
            const QByteArray key = QByteArray::fromRawData(keyName.data(), keyName.size());

            QByteArrayView translation =
                target ? target->ValueView(section, key) : QByteArrayView();
            if (!IsWellFormedUtf8(translation)) {
                pair.malformedTargetKeys.insert(int(index.size()));
                translation = {};
            }

            int row = sourceRows->find(value);
            if (row == 0) {
                row = table.appendPhraseUtf8(value, translation);
                sourceRows->add(value, row);
                if (translation.isEmpty())
                    ++pair.untranslated;
            } else {
                if (!table.hasTarget(row) && !translation.isEmpty()) {
                    // The first key of a shared text had no translation: a later one fills
                    // the row, so the save does not erase that translation.
                    table.setTargetUtf8(row, translation);
                    --pair.untranslated;
                }
                if (!translation.isEmpty())
                    sharedKeyValues.emplace_back(int(index.size()), translation.toByteArray());
            }
            index.append(section, keyName, row - 1);
            if (files.keyPlaces) {
                KeyPlace place{int(sourceLineNumbers[p]), 0, 0};
                if (target)
                    NoteTargetPlace(*target, section, key, translation, table.targetUtf8(row),
                                    place);
                pair.keyPlaces.push_back(place);
            }
        }
        linesDone += qint64(pairs.size()) + 1;
        if (merged)
            merged(std::min(linesDone, qint64(sourceLines)), sourceLines);
    }
    sourceRows.reset();
    files.source.reset();
    files.target.reset();

    if (table.phraseCount() == 0) {
        throw FileError(QStringLiteral("The source file \"%1\" holds no text phrase to translate.")
                            .arg(files.sourcePath));
    }

    table.setHeader(pair.sourceLangName, pair.targetLangName);
    table.markLoaded();
    pair.ownValues = FindOwnTargetValues(table, index, std::move(sharedKeyValues));
    pair.targetOnDisk = std::move(files.targetOnDisk);
    return pair;
}

LanguagePair ReadLanguagePair(const QString &sourcePath, const QString &targetPath, bool keyPlaces)
{
    LanguageFiles files = ReadLanguageFiles(sourcePath, targetPath);
    files.keyPlaces = keyPlaces;
    return MergeLanguageFiles(std::move(files));
}

QString UnreadableValuesNotice(const PhraseKeyIndex &index, const QSet<int> &malformedTargetKeys,
                               const QString &targetPath)
{
    if (malformedTargetKeys.isEmpty())
        return {};
    const PhraseKey &first =
        index[size_t(*std::min_element(malformedTargetKeys.cbegin(), malformedTargetKeys.cend()))];
    return QStringLiteral("The target file \"%1\" holds %2 value(s) that cannot be read, the "
                          "first in section [%3], key \"%4\": they are not valid UTF-8, or hold "
                          "characters in 4-byte UTF-8 (emoji, for example), which language "
                          "files cannot carry.\n\nThey are shown as empty and stay unchanged "
                          "in the file until you translate them.")
        .arg(targetPath, QString::number(malformedTargetKeys.size()),
             QString::fromUtf8(first.section), QString::fromUtf8(first.key));
}
