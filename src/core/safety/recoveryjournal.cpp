#include "recoveryjournal.h"

#include "core/langfiles/disksnapshot.h"
#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

const QByteArray Magic = QByteArrayLiteral("Glossmith recovery journal 1");

QByteArray BaseLine(const char *name, const QString &path, const QByteArray &hash)
{
    return QByteArray(name) + ' ' + path.toUtf8().toBase64() + ' ' + hash.toHex() + '\n';
}

bool ParseBaseLine(const QByteArray &line, const char *name, QString &path, QByteArray &hash)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0] != name)
        return false;
    path = QString::fromUtf8(QByteArray::fromBase64(parts[1]));
    hash = QByteArray::fromHex(parts[2]);
    return true;
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void AppendSynced(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(file, out.errorString()));
    if (out.write(bytes) != bytes.size() || !out.flush())
        throw FileError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(file, out.errorString()));
    if (::fsync(out.handle()) != 0)
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(file, SystemError()));
}

// The row texts the file on disk gives, as a load reads them: the first key of a row with a
// translation fills it.
std::vector<QString> DiskRows(const EditingState &state)
{
    std::vector<QString> rows(size_t(state.PhraseTable.rowCount()));
    const TIniFile32 store(state.TargetFileName, state.TargetOnDisk.bytes);
    for (const PhraseKey &entry : state.PhraseKeyIndex) {
        QString &text = rows[size_t(entry.phrase) + 1];
        if (text.isEmpty())
            text = DecodeUtf8(store.ReadString(entry.section, entry.key, {}));
    }
    return rows;
}

QByteArray RecordLine(const QByteArray &time, int row, const QString &text)
{
    return time + ' ' + QByteArray::number(row) + ' ' + text.toUtf8().toBase64() + '\n';
}

QByteArray FileHash(const QString &path)
{
    return DiskSnapshot::Take(path).hash;
}

} // namespace

int JournalContents::rowCount() const
{
    QSet<int> rows;
    for (const RowText &change : changes)
        rows.insert(change.row);
    return int(rows.size());
}

QString RecoveryJournal::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QString RecoveryJournal::PathFor(const QString &targetFile, const QString &folder)
{
    const QFileInfo info(targetFile);
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray id =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".journal");
}

RecoveryJournal::RecoveryJournal(QString folder) : m_folder(std::move(folder)) {}

JournalBase CurrentJournalBase(const EditingState &state)
{
    JournalBase base;
    base.sourceFile = state.SourceFileName;
    base.targetFile = state.TargetFileName;
    base.sourceHash = FileHash(state.SourceFileName);
    base.targetHash = state.TargetOnDisk.path == state.TargetFileName
                          ? state.TargetOnDisk.hash
                          : FileHash(state.TargetFileName);
    return base;
}

void RecoveryJournal::begin(const EditingState &state, bool keepFile)
{
    m_base = CurrentJournalBase(state);
    m_file = state.TargetFileName.isEmpty() ? QString() : PathFor(state.TargetFileName, m_folder);
    m_fileExists = keepFile && !m_file.isEmpty() && QFileInfo::exists(m_file);
    m_written.assign(size_t(state.PhraseTable.rowCount()), QString());
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row)
        m_written[size_t(row)] = state.PhraseTable.target(row);
}

bool RecoveryJournal::follows(const EditingState &state) const
{
    return m_base.sourceFile == state.SourceFileName && m_base.targetFile == state.TargetFileName &&
           m_written.size() == size_t(state.PhraseTable.rowCount());
}

int RecoveryJournal::sync(const EditingState &state)
{
    // A new target language has no file yet to key the journal to; nothing unsaved, no scan.
    // A file another editor holds is journaled by that editor.
    if (m_file.isEmpty() || !state.TargetModified || !follows(state) ||
        state.ReadOnlyTarget == state.TargetFileName)
        return 0;
    QByteArray lines;
    int count = 0;
    const QByteArray now = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row) {
        const QString &text = state.PhraseTable.target(row);
        if (text == m_written[size_t(row)])
            continue;
        lines += RecordLine(now, row, text);
        ++count;
    }
    if (count == 0)
        return 0;
    if (!m_fileExists) {
        if (!QDir().mkpath(m_folder))
            throw FileError(QStringLiteral("Cannot create folder \"%1\".").arg(m_folder));
        lines.prepend(Magic + '\n' + BaseLine("source", m_base.sourceFile, m_base.sourceHash) +
                      BaseLine("target", m_base.targetFile, m_base.targetHash));
        if (QFileInfo::exists(m_file)) // one not taken up: keep it, never lose it silently
            SetJournalAside(m_file);
    }
    AppendSynced(m_file, lines);
    m_fileExists = true;
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row)
        m_written[size_t(row)] = state.PhraseTable.target(row);
    return count;
}

void RecoveryJournal::rebase(const EditingState &state)
{
    if (m_file.isEmpty() || !follows(state))
        return;
    m_base = CurrentJournalBase(state);
    m_written = DiskRows(state);
    QByteArray lines;
    const QByteArray now = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row) {
        if (state.PhraseTable.target(row) != m_written[size_t(row)])
            lines += RecordLine(now, row, state.PhraseTable.target(row));
    }
    // Written beside and renamed over the old journal, so a crash leaves one of the two whole.
    const QString fresh = m_file + QStringLiteral(".new");
    QFile::remove(fresh);
    if (lines.isEmpty()) {
        QFile::remove(m_file);
        m_fileExists = false;
    } else {
        QDir().mkpath(m_folder);
        AppendSynced(fresh, Magic + '\n' +
                                BaseLine("source", m_base.sourceFile, m_base.sourceHash) +
                                BaseLine("target", m_base.targetFile, m_base.targetHash) + lines);
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(m_file).constData()) !=
            0)
            throw FileError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(m_file, SystemError()));
        m_fileExists = true;
    }
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row)
        m_written[size_t(row)] = state.PhraseTable.target(row);
}

void RecoveryJournal::discard(const EditingState &state)
{
    // Only a journal this editor wrote or took up: another editor's stays.
    if (m_fileExists)
        QFile::remove(m_file);
    m_fileExists = false;
    begin(state);
}

std::optional<JournalContents> ReadJournal(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return std::nullopt;
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(file, in.errorString()));
    QByteArray data = in.readAll();
    // A line without its end was cut short by a crash while it was written.
    data.truncate(data.lastIndexOf('\n') + 1);
    const QList<QByteArray> lines = data.split('\n');
    const auto damaged = [&file](qsizetype line) {
        return FileError(QStringLiteral("The recovery journal \"%1\" is damaged (line %2).")
                             .arg(file)
                             .arg(line));
    };
    JournalContents contents;
    if (lines.size() < 4 || lines[0] != Magic ||
        !ParseBaseLine(lines[1], "source", contents.base.sourceFile, contents.base.sourceHash) ||
        !ParseBaseLine(lines[2], "target", contents.base.targetFile, contents.base.targetHash))
        throw damaged(1);
    qint64 last = 0;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> parts = lines[i].split(' ');
        bool timeOk = false;
        bool rowOk = false;
        const qint64 time = parts.value(0).toLongLong(&timeOk);
        const int row = parts.value(1).toInt(&rowOk);
        if (parts.size() != 3 || !timeOk || !rowOk)
            throw damaged(i + 1);
        contents.changes.push_back({row, QString::fromUtf8(QByteArray::fromBase64(parts[2]))});
        last = std::max(last, time);
    }
    contents.lastChange = QDateTime::fromMSecsSinceEpoch(last);
    return contents;
}

QString SetJournalAside(const QString &file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".declined-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".declined-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(file, aside))
        throw FileError(QStringLiteral("Cannot rename file \"%1\".").arg(file));
    return aside;
}
