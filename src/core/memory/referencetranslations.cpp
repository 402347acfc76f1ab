/*
 * Keeps a table of reference texts up to date for the loaded pair. Loading a pair or a settled
 * change in the folder asks for a reading; one thread at a time builds a new table and posts it
 * back to this object's thread, where alone the current table is replaced. Requests made during a
 * reading are merged into one that follows it.
 */
#include "referencetranslations.h"

#include "core/document/pairdocument.h"
#include "core/languages/listfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>

namespace {
constexpr int SettleMs = 300;
}

ReferenceTranslations::ReferenceTranslations(QObject *parent)
    : QObject(parent), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    m_watcher = new QFileSystemWatcher(this);
    // Each change restarts the timer: with changes at 0, 100 and 250 ms, the reading is asked for
    // at about 550 ms.
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ReferenceTranslations::scheduleReading);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
}

// The reading thread posts to this object, so it must have ended before the object goes; the flag
// shortens the wait.
ReferenceTranslations::~ReferenceTranslations()
{
    m_cancel->store(true);
    if (m_thread)
        m_thread->wait();
}

void ReferenceTranslations::setPair(const PairDocument &doc)
{
    m_doc = &doc;
    // Dropping the keys makes the next reading copy the new pair's, if there are files to read.
    // The document must stay alive until then, which can be after a running reading ends.
    m_keys.reset();
    m_sourcePath = QFileInfo(doc.SourceFileName()).absoluteFilePath();
    m_targetPath = doc.TargetFileName().isEmpty()
                       ? QString()
                       : QFileInfo(doc.TargetFileName()).absoluteFilePath();
    m_folder = QFileInfo(m_sourcePath).absolutePath();
    m_table.reset();
    m_cancel->store(true); // a reading for the pair before is of no use now
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_watcher->addPath(m_folder);
    emit updated();
    scheduleReading();
}

void ReferenceTranslations::scheduleReading()
{
    if (m_thread) {
        m_again = true; // read once more when this reading is done
        return;
    }
    startReading();
}

void ReferenceTranslations::startReading()
{
    QStringList files;
    for (const QString &name : ListFiles(m_folder + QStringLiteral("/*.lng"))) {
        const QString path = QDir(m_folder).filePath(name);
        if (path != m_sourcePath && path != m_targetPath)
            files << path;
    }
    // Files replaced by a save get a new inode: watch the list afresh.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (files.isEmpty()) {
        // Nothing to read: no copy of the keys and no table.
        if (std::exchange(m_table, nullptr))
            emit updated();
        return;
    }
    m_watcher->addPaths(files);
    if (!m_keys) {
        m_keys = std::make_shared<const PhraseKeyIndex>(m_doc->PhraseKeyIndex());
        m_phraseCount = m_doc->PhraseTable().phraseCount();
    }

    // Each reading gets its own flag. Clearing the old one instead would let a cancelled reading
    // deliver its table.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_thread = QThread::create([this, keys = m_keys, phrases = m_phraseCount, files,
                                previous = m_table, cancel = m_cancel] {
        auto table = ReferenceTable::Read(keys, phrases, files, previous, *cancel);
        QMetaObject::invokeMethod(
            this,
            [this, table, cancel] {
                // Tested on delivery as well, since the pair may change after the table was built
                // but before this call runs.
                if (!cancel->load()) {
                    m_table = table;
                    emit updated();
                }
            },
            Qt::QueuedConnection);
    });
    // The table was posted before the thread finished, so it is already in place when a repeated
    // reading starts and can reuse its files.
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        if (std::exchange(m_again, false))
            startReading();
    });
    m_thread->start(QThread::LowPriority);
}

std::vector<ReferenceText> ReferenceTranslations::forRow(int row) const
{
    return m_table ? m_table->forRow(row) : std::vector<ReferenceText>{};
}
