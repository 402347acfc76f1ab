/*
 * Keeps the translation memory off the caller's thread: one worker does the imports, the other
 * answers lookups, searches and fills, each over its own connection. A request becomes a job in
 * its worker's event queue, where jobs run in order; the result is queued back to the service's
 * thread and emitted there as a signal. Both workers share one failure flag, and once it is set,
 * later jobs are dropped without an answer.
 */
#include "memoryservice.h"

#include "memoryimport.h"
#include "translationmemory.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>

// Holds one connection, opened on its own thread at the first job.
class MemoryService::Worker : public QObject
{
public:
    Worker(QString path, std::shared_ptr<std::atomic<bool>> failed)
        : m_path(std::move(path)), m_failed(std::move(failed))
    {
    }

    // Runs the job unless the memory failed; returns the message of a new failure.
    std::optional<QString> run(const std::function<void(TranslationMemory &)> &job)
    {
        if (m_failed->load())
            return std::nullopt;
        try {
            if (!m_memory)
                m_memory = std::make_unique<TranslationMemory>(m_path);
            job(*m_memory);
        } catch (const MemoryError &error) {
            m_memory.reset();
            // When both workers fail at about the same time, the exchange lets only the first one
            // report it.
            if (!m_failed->exchange(true))
                return error.message();
        }
        return std::nullopt;
    }

private:
    QString m_path;
    std::shared_ptr<std::atomic<bool>> m_failed;
    std::unique_ptr<TranslationMemory> m_memory;
};

MemoryService::MemoryService(const QString &path, QObject *parent)
    : QObject(parent), m_path(path), m_failed(std::make_shared<std::atomic<bool>>(false)),
      m_latestLookup(std::make_shared<std::atomic<quint64>>(0))
{
    m_writerThread = new QThread(this);
    m_readerThread = new QThread(this);
    m_writer = new Worker(path, m_failed);
    m_reader = new Worker(path, m_failed);
    // The workers are made without a parent because Qt does not move an object that has one to
    // another thread.
    m_writer->moveToThread(m_writerThread);
    m_reader->moveToThread(m_readerThread);
    m_writerThread->start();
    m_readerThread->start();
}

MemoryService::~MemoryService()
{
    // Without this, the destructor would wait for a running lookup to spend its whole budget.
    if (m_cancelLookup)
        m_cancelLookup->store(true);
    for (const auto &pair : {std::pair{m_writerThread, m_writer}, {m_readerThread, m_reader}}) {
        QThread *thread = pair.first;
        auto *worker = pair.second;
        // Jobs already asked for still run; the connection closes on the thread that used it.
        QMetaObject::invokeMethod(
            worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        // The thread must have ended before its QThread, a child of this object, is destroyed; Qt
        // aborts the program on destroying a running one.
        thread->quit();
        thread->wait();
    }
}

// Called from the worker threads. The queued call makes the signal leave on the service's thread,
// and Qt discards it if the service is gone before delivery.
void MemoryService::report(std::function<void()> signal)
{
    QMetaObject::invokeMethod(this, std::move(signal), Qt::QueuedConnection);
}

void MemoryService::post(Worker *worker, std::function<void(TranslationMemory &)> job)
{
    QMetaObject::invokeMethod(
        worker,
        [this, worker, job = std::move(job)] {
            if (const std::optional<QString> message = worker->run(job))
                report([this, message = *message] { emit failed(message); });
        },
        Qt::QueuedConnection);
}

void MemoryService::importBatch(MemoryBatch batch)
{
    if (batch.pairs.empty())
        return;
    post(m_writer, [this, batch = std::move(batch)](TranslationMemory &memory) {
        const int added = memory.import(batch);
        report([this, added] { emit batchImported(added); });
    });
}

// At most one batch is under way. If one is still out when a new call comes, nothing is posted
// here: its report goes on with the new source. The call number keeps the old batch's count out of
// the new total, and the replaced call gets no batchImported of its own.
void MemoryService::importBatches(std::function<MemoryBatch()> next)
{
    m_nextBatch = std::move(next);
    ++m_batchesCall;
    m_batchesAdded = 0;
    if (!m_batchPosted)
        postNextBatch();
}

void MemoryService::postNextBatch()
{
    // The source runs here, on the service's thread, and not on the writer, so it may read a table
    // that belongs to this thread.
    MemoryBatch batch = m_nextBatch ? m_nextBatch() : MemoryBatch();
    if (batch.pairs.empty()) {
        // The source is cleared before the signal, so a slot that starts another import from it
        // does not have its new source wiped.
        if (std::exchange(m_nextBatch, nullptr))
            emit batchImported(m_batchesAdded);
        return;
    }
    m_batchPosted = true;
    post(m_writer,
         [this, call = m_batchesCall, batch = std::move(batch)](TranslationMemory &memory) {
             const int added = memory.import(batch);
             report([this, call, added] {
                 m_batchPosted = false;
                 if (call == m_batchesCall)
                     m_batchesAdded += added;
                 postNextBatch();
             });
         });
}

void MemoryService::importFolder(const QString &folder)
{
    post(m_writer, [this, folder](TranslationMemory &memory) {
        const FolderImport result = ImportFolder(memory, folder);
        report([this, folder, result] {
            emit folderImported(folder, result.files, result.added, result.errors,
                                SkippedNote(result));
        });
    });
}

quint64 MemoryService::lookup(int sourceLang, int targetLang, const QString &source)
{
    const quint64 ticket = ++*m_latestLookup;
    if (m_cancelLookup)
        m_cancelLookup->store(true); // its answer would be dropped anyway
    m_cancelLookup = std::make_shared<std::atomic<bool>>(false);
    post(m_reader, [this, ticket, sourceLang, targetLang, source, latest = m_latestLookup,
                    cancel = m_cancelLookup](TranslationMemory &memory) {
        // Jobs wait in order, so after three quick calls the first two return here and only the
        // third searches.
        if (ticket != latest->load() || cancel->load())
            return; // the row changed again before this one's turn
        auto matches = memory.lookup(sourceLang, targetLang, source, 10, 60, cancel.get());
        // A cancelled lookup may have stopped halfway, so its matches are incomplete and must not
        // be shown.
        if (cancel->load())
            return;
        report([this, ticket, matches = std::move(matches)] {
            // Checked once more, because a newer lookup may have been asked for while this answer
            // was waiting in the queue.
            if (ticket == m_latestLookup->load())
                emit lookedUp(ticket, matches);
        });
    });
    return ticket;
}

// The ticket is the caller's own and is only handed back; unlike lookups, a newer search does not
// cancel an older one.
void MemoryService::searchConcordance(quint64 ticket, const QString &phrase, int limit)
{
    post(m_reader, [this, ticket, phrase, limit](TranslationMemory &memory) {
        auto hits = memory.concordance(phrase, limit);
        report([this, ticket, hits = std::move(hits)] { emit concordanceFound(ticket, hits); });
    });
}

void MemoryService::computeFills(quint64 ticket, int sourceLang, int targetLang,
                                 std::vector<RowText> untranslated)
{
    // The rows are copies, so the table may change meanwhile; ApplyMemoryFills leaves rows alone
    // that have a text by then.
    post(m_reader, [this, ticket, sourceLang, targetLang,
                    rows = std::move(untranslated)](TranslationMemory &memory) {
        auto fills = ComputeFills(memory, sourceLang, targetLang, rows);
        report([this, ticket, fills = std::move(fills)] { emit fillsComputed(ticket, fills); });
    });
}

// An empty job that blocks until its turn proves the earlier ones done. Their reports may still be
// waiting for this thread. Calling this from a worker's thread would deadlock.
void MemoryService::waitForWorkers()
{
    for (Worker *worker : {m_writer, m_reader})
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection);
}

void MemoryService::waitForIdle()
{
    waitForWorkers();
    // The next batch is asked for by a call queued to this thread: run it here. A failed
    // memory runs no job, so its batch never comes back.
    while (m_batchPosted && !m_failed->load()) {
        // Delivers the writer's report, which posts the next batch and sets m_batchPosted again,
        // or finds the source empty and ends the loop.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        waitForWorkers();
    }
}
