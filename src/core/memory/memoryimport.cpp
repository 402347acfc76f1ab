/*
 * Turns translated phrases into batches of source and target pairs, either from the loaded table
 * or from language files on disk, and stores the file pairs in the memory. For files, the master
 * is found first, then each target is read key by key against it. Table batches are pulled one at
 * a time through StatePairs, which remembers its position between calls. Unreadable files end up
 * as messages in the result, while a failure of the memory passes through to the caller.
 */
#include "memoryimport.h"

#include "core/document/pairdocument.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "core/languages/listfiles.h"
#include "translationmemory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
const QByteArray General = QByteArrayLiteral("General");
constexpr int MasterLangID = 1031;
} // namespace

// Only a reference to the document is kept, so it must outlive this object. The index identity,
// its size and the row count are noted here, and next() compares them on each call.
StatePairs::StatePairs(const PairDocument &doc)
    : m_doc(doc), m_keys(doc.PhraseKeyIndex().identity()), m_keyCount(doc.PhraseKeyIndex().size()),
      m_rows(doc.PhraseTable().rowCount()), m_seen(size_t(m_rows), false)
{
}

MemoryBatch StatePairs::next(size_t maxPairs)
{
    MemoryBatch batch;
    batch.sourceLang = m_doc.SourceLangID();
    batch.targetLang = m_doc.TargetLangID();
    batch.file = m_doc.TargetFileName();
    const PhraseTable &table = m_doc.PhraseTable();
    const PhraseKeyIndex &index = m_doc.PhraseKeyIndex();
    if (index.identity() != m_keys || index.size() != m_keyCount || table.rowCount() != m_rows)
        return batch; // another pair was loaded since
    // m_nextKey never passes m_keyCount, so this unsigned subtraction cannot wrap.
    batch.pairs.reserve(std::min(maxPairs, m_keyCount - m_nextKey));
    // A full batch stops the loop before the next key is taken; the following call goes on with
    // exactly that key.
    for (; m_nextKey < m_keyCount && batch.pairs.size() < maxPairs; ++m_nextKey) {
        const PhraseKey &key = index[m_nextKey];
        const int row = key.phrase + 1;
        if (row >= m_rows || m_seen[size_t(row)])
            continue;
        // Several keys may lead to one row, and the first of them names the pair. The row is
        // marked even when it has no target, and the marks last across batches, so no row is given
        // twice.
        m_seen[size_t(row)] = true;
        if (table.hasTarget(row))
            batch.pairs.push_back(
                {table.source(row), table.target(row), QString::fromUtf8(key.text())});
    }
    return batch;
}

MemoryBatch PairsOfFiles(const QString &masterPath, const QString &targetPath)
{
    const TIniFile32 master(masterPath);
    const TIniFile32 target(targetPath);
    MemoryBatch batch;
    batch.sourceLang = master.ReadInteger(General, "LangID", 0);
    batch.targetLang = target.ReadInteger(General, "LangID", 0);
    batch.file = QFileInfo(targetPath).absoluteFilePath();
    batch.pairs.reserve(size_t(master.LineCount()));
    for (const QByteArray &section : master.ReadSections()) {
        // General is read for the LangID above and gives no pairs.
        if (section.compare(General, Qt::CaseInsensitive) == 0)
            continue;
        for (const QByteArray &key : master.ReadSection(section)) {
            const QByteArray sourceBytes = master.ReadString(section, key, {});
            const QString source = DecodeUtf8(sourceBytes);
            const QByteArray translationBytes = target.ReadString(section, key, {});
            const QString translation = DecodeUtf8(translationBytes);
            // Bytes that decode to an empty text are taken as malformed. An empty source with a
            // broken translation is not counted, since that key would give no pair anyway.
            if ((source.isEmpty() && !sourceBytes.isEmpty()) ||
                (translation.isEmpty() && !translationBytes.isEmpty() && !source.isEmpty())) {
                ++batch.malformed;
                continue;
            }
            // A key the target file lacks reads as the empty default and is dropped here without
            // being counted.
            if (!source.isEmpty() && !translation.isEmpty())
                batch.pairs.push_back(
                    {source, translation, QString::fromUtf8(section + ':' + key)});
        }
    }
    return batch;
}

QString FindMasterFile(const QString &folder)
{
    const QStringList names = ListFiles(folder + QStringLiteral("/*.lng"));
    // The name is tried over the whole list first, so that a German.lng wins without any file
    // being opened.
    for (const QString &name : names) {
        if (name.compare(QStringLiteral("German.lng"), Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(name);
    }
    QString master;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        try {
            if (TIniFile32(path).ReadInteger(General, "LangID", 0) == MasterLangID)
                master = path;
        } catch (const FileError &) {
            // An unreadable file is no master; the import reports it with the others.
        }
    }
    return master;
}

FolderImport ImportFolder(TranslationMemory &memory, const QString &folder,
                          const std::function<void(int, int)> &progress)
{
    FolderImport result;
    const QString master = FindMasterFile(folder);
    if (master.isEmpty()) {
        result.errors << QStringLiteral("The folder \"%1\" holds no master language file "
                                        "(German.lng or a file with LangID 1031).")
                             .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    QStringList targets;
    for (const QString &name : ListFiles(folder + QStringLiteral("/*.lng"))) {
        const QString path = QDir(folder).filePath(name);
        // Comparing the strings is enough, because FindMasterFile builds its path from the same
        // folder and listed name.
        if (path != master)
            targets << path;
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // With three targets the calls are (0, 3), (1, 3) and (2, 3), then (3, 3) after the loop,
        // also when some files failed.
        if (progress)
            progress(int(i), int(targets.size()));
        try {
            const MemoryBatch batch = PairsOfFiles(master, targets[i]);
            // Only FileError is caught below. A MemoryError leaves the function, and the counts
            // gathered so far are lost with the result.
            result.added += memory.import(batch);
            result.malformed += batch.malformed;
            ++result.files;
        } catch (const FileError &error) {
            result.errors << error.message();
        }
    }
    if (progress)
        progress(int(targets.size()), int(targets.size()));
    return result;
}

FolderImport ImportPath(TranslationMemory &memory, const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return ImportFolder(memory, info.absoluteFilePath());
    FolderImport result;
    if (!info.isFile()) {
        result.errors << QStringLiteral("The file \"%1\" does not exist.")
                             .arg(QDir::toNativeSeparators(path));
        return result;
    }
    const QString master = FindMasterFile(info.absolutePath());
    // The master's path is absolute while the given one may be relative, so the files are compared
    // through QFileInfo and not as strings.
    if (master.isEmpty() || QFileInfo(master) == info) {
        result.errors << QStringLiteral("No master language file stands beside \"%1\".")
                             .arg(QDir::toNativeSeparators(path));
        return result;
    }
    try {
        const MemoryBatch batch = PairsOfFiles(master, info.absoluteFilePath());
        result.added = memory.import(batch);
        result.malformed = batch.malformed;
        result.files = 1;
    } catch (const FileError &error) {
        result.errors << error.message();
    }
    return result;
}

QString SkippedNote(const FolderImport &result)
{
    if (result.malformed == 0)
        return {};
    return QStringLiteral("%1 key(s) skipped: their text is not well-formed UTF-8 (a 4-byte or "
                          "broken sequence), which the editor does not load either.")
        .arg(result.malformed);
}
