#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary's name says whose it is: one left behind by a write that was killed is
// removed by the next write of the same file.
const QString TemporaryMark = QStringLiteral(".glossmith-save-");

void RemoveStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + TemporaryMark;
    const QStringList names =
        folder.entryList({QLatin1Char('*') + TemporaryMark + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.startsWith(prefix)) // the file's name may hold wildcard characters
            folder.remove(name);
    }
}

QString SystemErrorText(int error)
{
    if (error == ENOSPC)
        return QStringLiteral("The disk is full (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// True when the canonical `path` is `folder` or lies below it.
bool Within(const QString &path, const QString &folder)
{
    return !path.isEmpty() && !folder.isEmpty() &&
           (path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'));
}

// A chain of links is followed this far and no further (a loop never ends).
constexpr int MostLinks = 8;

// Where a write of a file of ours through `path` lands: `path` itself, or the end of its chain
// of links, each of which stays in the folder. Empty with `reason` set when it would leave.
QString OurFileTarget(const QString &path, QString &reason)
{
    const auto refuse = [&](const QString &why) {
        reason = why + QStringLiteral(" Glossmith writes its own files only inside their folder.");
        return QString();
    };
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString realFolder = folder.canonicalFilePath();
    // The folder ".glossmith" lies among the language files, where anyone may plant a link.
    if (folder.fileName() == QLatin1String(".glossmith") && folder.isSymLink() &&
        !Within(realFolder, QFileInfo(folder.absolutePath()).canonicalFilePath()))
        return refuse(QStringLiteral("Its folder \"%1\" is a link that leads out of \"%2\".")
                          .arg(folder.filePath(), folder.absolutePath()));
    QString at = path;
    for (int links = 0; QFileInfo(at).isSymLink(); ++links) {
        const QString next = QFileInfo(at).symLinkTarget();
        if (links == MostLinks ||
            !Within(QFileInfo(QFileInfo(next).absolutePath()).canonicalFilePath(), realFolder))
            return refuse(
                QStringLiteral("It is a link that leads out of its folder (to \"%1\").").arg(next));
        at = next;
    }
    return at;
}

QString CannotWrite(const QString &shownName, const QString &reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(shownName, reason);
}

} // namespace

QString OurFileLinkProblem(const QString &path, const QString &shownName)
{
    QString reason;
    OurFileTarget(path, reason);
    return reason.isEmpty() ? QString() : CannotWrite(shownName, reason);
}

AtomicWrite WriteFileAtomically(const QString &path, QByteArrayView content,
                                const QString &shownName, WriteRule rule)
{
    const QFileInfo link(path);
    QString target = link.isSymLink() ? link.symLinkTarget() : path;
    if (rule == WriteRule::OurFile) {
        QString reason;
        target = OurFileTarget(path, reason);
        if (!reason.isEmpty())
            return {CannotWrite(shownName, reason), reason};
    }
    RemoveStaleTemporaries(target);
    const QFileInfo info(target);
    QFile temp;
    for (int attempt = 0; !temp.isOpen(); ++attempt) {
        temp.setFileName(target + TemporaryMark +
                         QString::number(QRandomGenerator::global()->generate(), 36));
        if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) &&
            (temp.error() != QFileDevice::OpenError || attempt == 8)) {
            const QString reason = temp.errorString();
            return {QStringLiteral("Cannot create file \"%1\". %2").arg(shownName, reason), reason};
        }
    }
    const auto fail = [&](const QString &reason) -> AtomicWrite {
        temp.close();
        temp.remove();
        return {CannotWrite(shownName, reason), reason};
    };
    if (info.exists()) {
        temp.setPermissions(info.permissions());
        // A write by another user (root, say) leaves the file its owner's. Where the process
        // may not give the file away, it stays the writer's, as any new file would.
        struct stat st;
        if (::stat(QFile::encodeName(target).constData(), &st) == 0 &&
            ::fchown(temp.handle(), st.st_uid, st.st_gid) != 0 &&
            ::fchown(temp.handle(), uid_t(-1), st.st_gid) != 0) {
            // Neither is ours to give: the new file stays the writer's.
        }
    }
    // Written unbuffered, so a full disk is reported with the system's own reason.
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t n = ::write(temp.handle(), content.data() + done,
                                  size_t(std::min<qsizetype>(content.size() - done, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(SystemErrorText(n < 0 ? errno : ENOSPC));
        done += n;
    }
    if (::fsync(temp.handle()) != 0)
        return fail(SystemErrorText(errno));
    temp.close();
    if (::rename(QFile::encodeName(temp.fileName()).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return fail(SystemErrorText(errno));
    return {};
}
