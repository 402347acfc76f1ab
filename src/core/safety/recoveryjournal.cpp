#include "recoveryjournal.h"

#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/atomicfile.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/filehash.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString WriteError(const QString &file, int error)
{
    // A full disk is the one failure the user can mend at once; say it plainly.
    const QString reason = error == ENOSPC || error == EDQUOT
                               ? QStringLiteral("The disk is full.")
                               : QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("Cannot write file \"%1\". %2").arg(file, reason);
}

// Writes all of `bytes` at `offset`; false (errno set) when the disk refused part of it.
bool WriteAt(int fd, const QByteArray &bytes, qint64 offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                   off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

void SyncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString Prefix(const QString &targetFile)
{
    const QFileInfo info(targetFile);
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The row texts the file on disk gives, as a load reads them: the first key of a row with a
// translation fills it.
std::vector<QString> DiskRows(const EditorSession &state)
{
    std::vector<QString> rows(size_t(state.doc().PhraseTable().rowCount()));
    const TIniFile32 store(state.doc().TargetFileName(), state.TargetOnDisk.bytes);
    for (const PhraseKey &entry : state.doc().PhraseKeyIndex()) {
        QString &text = rows[size_t(entry.phrase) + 1];
        if (text.isEmpty())
            text = DecodeUtf8(store.ReadString(entry.section, entry.key.toByteArray(), {}));
    }
    return rows;
}

} // namespace

QString RecoveryJournal::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QStringList RecoveryJournal::JournalsFor(const QString &targetFile, const QString &folder)
{
    QStringList files;
    const QFileInfoList found = QDir(folder).entryInfoList(
        {Prefix(targetFile) + QStringLiteral("*.journal")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &info : found)
        files << info.filePath();
    return files;
}

RecoveryJournal::RecoveryJournal(QString folder) : m_folder(std::move(folder)) {}

RecoveryJournal::~RecoveryJournal()
{
    release();
}

JournalBase CurrentJournalBase(const EditorSession &state)
{
    JournalBase base;
    base.sourceFile = state.doc().SourceFileName();
    base.targetFile = state.doc().TargetFileName();
    base.sourceHash = !state.doc().SourceHash().isEmpty()
                          ? state.doc().SourceHash()
                          : HashOfFile(state.doc().SourceFileName());
    base.targetHash = state.TargetOnDisk.path == state.doc().TargetFileName()
                          ? state.TargetOnDisk.hash
                          : HashOfFile(state.doc().TargetFileName());
    base.rows = state.doc().PhraseTable().rowCount();
    return base;
}

bool RecoveryJournal::claim(const QString &file)
{
    if (!OurFileLinkProblem(file, file).isEmpty())
        return false; // appending would write wherever the link leads
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened = {};
    struct stat named = {};
    // Held by a running editor; or replaced (a rebase) between the listing and the open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 ||
        ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        return false;
    }
    release();
    m_fd = fd;
    m_file = file;
    m_length = opened.st_size;
    return true;
}

void RecoveryJournal::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_file.clear();
    m_length = 0;
}

void RecoveryJournal::remove()
{
    if (m_fd >= 0)
        ::unlink(QFile::encodeName(m_file).constData());
    release();
}

void RecoveryJournal::begin(const EditorSession &state, std::optional<qint64> keep)
{
    m_base = CurrentJournalBase(state);
    if (keep && m_fd >= 0)
        m_length = *keep; // a line cut short goes before the next append
    else
        release();
    rebaseline(state);
}

void RecoveryJournal::rebaseline(const EditorSession &state)
{
    state.UnjournaledRows.clear();
    m_paneRow = -1;
    // A copy shares the texts' bytes: no text is copied or decoded.
    m_written = state.doc().PhraseTable();
}

bool RecoveryJournal::follows(const EditorSession &state) const
{
    return m_base.sourceFile == state.doc().SourceFileName() &&
           m_base.targetFile == state.doc().TargetFileName() &&
           m_written.rowCount() == state.doc().PhraseTable().rowCount();
}

void RecoveryJournal::create(const QByteArray &bytes)
{
    if (!QDir().mkpath(m_folder))
        throw FileError(QStringLiteral("Cannot create folder \"%1\".").arg(m_folder));
    const QString file =
        m_fd >= 0 ? m_file
                  : m_folder + QLatin1Char('/') + Prefix(m_base.targetFile) + QLatin1Char('-') +
                        QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".journal");
    // Written whole beside its name and locked before it gets it, so no other editor ever
    // sees it half written or unheld; renamed over the old one, a crash leaves one of the two.
    const QString fresh = file + QStringLiteral(".new");
    const QByteArray freshName = QFile::encodeName(fresh);
    ::unlink(freshName.constData());
    const int fd =
        ::open(freshName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw FileError(WriteError(fresh, errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAt(fd, bytes, 0) || ::fsync(fd) != 0 ||
        ::rename(freshName.constData(), QFile::encodeName(file).constData()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(freshName.constData());
        throw FileError(WriteError(file, error));
    }
    SyncFolder(m_folder);
    release();
    m_fd = fd;
    m_file = file;
    m_length = bytes.size();
}

void RecoveryJournal::append(const QByteArray &bytes)
{
    // Whole records or none: whatever a failed write left after the last whole record goes.
    if (::ftruncate(m_fd, off_t(m_length)) != 0 || !WriteAt(m_fd, bytes, m_length) ||
        ::fsync(m_fd) != 0) {
        const int error = errno;
        if (::ftruncate(m_fd, off_t(m_length)) == 0)
            ::fsync(m_fd);
        throw FileError(WriteError(m_file, error));
    }
    m_length += bytes.size();
}

int RecoveryJournal::sync(const EditorSession &state, const Toolkit &toolkit)
{
    // A new target language has no file yet to key the journal to. A file another editor
    // holds is journaled by that editor.
    if (state.doc().TargetFileName().isEmpty() || !follows(state) ||
        state.ReadOnlyTarget == state.doc().TargetFileName())
        return 0;
    // What is typed into the shown row counts as that row's text, committed or not.
    const int shown = state.CurrentRow;
    std::optional<QString> typed;
    if (shown >= 1 && shown < state.doc().PhraseTable().rowCount() && toolkit.targetPaneModified())
        typed = EncodePhraseText(toolkit.targetPaneText());
    const auto textOf = [&](int row) -> QString {
        return row == shown && typed ? *typed : state.doc().PhraseTable().target(row);
    };
    if (!state.TargetModified && (!typed || *typed == state.doc().PhraseTable().target(shown))) {
        // Nothing unsaved (Undo or Revert reached the saved state): nothing to restore.
        if (m_fd >= 0) {
            remove();
            rebaseline(state);
        }
        return 0;
    }
    // Only rows set since the last sync can differ from what the journal holds, besides the
    // shown row and a row whose pane text went in last time (the pane may have been set back
    // without a commit).
    const ChangedRows &changed = state.UnjournaledRows;
    std::vector<int> candidates;
    if (changed.all()) {
        candidates.resize(size_t(state.doc().PhraseTable().rowCount() - 1));
        std::iota(candidates.begin(), candidates.end(), 1);
    } else {
        candidates = changed.rows();
        candidates.push_back(shown);
        candidates.push_back(m_paneRow);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    QByteArray lines;
    std::vector<int> rows;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const int row : candidates) {
        if (row < 1 || row >= state.doc().PhraseTable().rowCount())
            continue;
        const bool same = row == shown && typed ? *typed == m_written.target(row)
                                                : state.doc().PhraseTable().targetUtf8(row) ==
                                                      m_written.targetUtf8(row);
        if (same)
            continue;
        lines += JournalRecord(now, row, textOf(row));
        rows.push_back(row);
    }
    if (!rows.empty()) {
        if (m_fd < 0)
            create(JournalHeader(m_base) + lines);
        else
            append(lines);
    }
    // Written (or nothing to write): what was noted is in the journal now.
    changed.clear();
    m_paneRow = typed ? shown : -1;
    for (const int row : rows) {
        if (row == shown && typed)
            m_written.setTarget(row, *typed);
        else
            m_written.setTargetUtf8(row, state.doc().PhraseTable().targetUtf8(row));
    }
    return int(rows.size());
}

void RecoveryJournal::rebase(const EditorSession &state)
{
    if (state.doc().TargetFileName().isEmpty() || !follows(state))
        return;
    m_base = CurrentJournalBase(state);
    std::vector<QString> disk = DiskRows(state);
    QByteArray lines;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int row = 1; row < state.doc().PhraseTable().rowCount(); ++row) {
        if (state.doc().PhraseTable().target(row) != disk[size_t(row)])
            lines += JournalRecord(now, row, state.doc().PhraseTable().target(row));
    }
    if (lines.isEmpty())
        remove();
    else
        create(JournalHeader(m_base) + lines);
    rebaseline(state);
}

void RecoveryJournal::discard(const EditorSession &state)
{
    remove(); // only the journal this editor wrote or took up: another editor's stays
    begin(state);
}

std::optional<JournalContents> ReadJournal(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return std::nullopt;
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(file, in.errorString()));
    return ParseJournal(in.readAll(), file);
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
