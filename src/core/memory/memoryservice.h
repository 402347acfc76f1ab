#pragma once

#include "concordance.h"
#include "memoryfill.h"
#include "memorytypes.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class TranslationMemory;

// The translation memory away from the window thread. Imports run on one thread and
// lookups on another, each over its own connection, so a long import never holds up a
// lookup (WAL lets them read while the other writes). Results come back as signals on the
// service's own thread.
//
// The first failure of the database (locked past the timeout, corrupt, unwritable) is
// reported once through `failed`; the service then does nothing more for the whole run.
class MemoryService : public QObject
{
    Q_OBJECT

public:
    explicit MemoryService(const QString &path, QObject *parent = nullptr);
    ~MemoryService() override;

    const QString &path() const { return m_path; }
    bool available() const { return !m_failed->load(); }

    void importBatch(MemoryBatch batch);
    // Imports the batches `next` gives until it gives an empty one. Each is asked for on this
    // thread once the one before is in, so a large table never waits in memory as a whole.
    // Another call replaces a `next` not yet done; batchImported tells the total at the end.
    void importBatches(std::function<MemoryBatch()> next);
    void importFolder(const QString &folder);
    // Returns the ticket of the lookup; a lookup asked for later makes it stale, and a stale
    // one is skipped, stopped or its answer dropped. Closing the service stops a running one.
    quint64 lookup(int sourceLang, int targetLang, const QString &source);
    quint64 latestLookup() const { return m_latestLookup->load(); }
    // Concordance (TranslationMemory::concordance) on the lookups' thread; the answer comes as
    // concordanceFound with the same ticket.
    void searchConcordance(quint64 ticket, const QString &phrase, int limit);
    void computeFills(quint64 ticket, int sourceLang, int targetLang,
                      std::vector<RowText> untranslated);
    // Returns once every job asked for so far has run (tests, closing).
    void waitForIdle();

signals:
    void failed(const QString &message);
    void batchImported(int added);
    void folderImported(const QString &folder, int files, int added, const QStringList &errors,
                        const QString &skipped);
    void lookedUp(quint64 ticket, const std::vector<MemoryMatch> &matches);
    void fillsComputed(quint64 ticket, const std::vector<RowText> &fills);
    void concordanceFound(quint64 ticket, const std::vector<ConcordanceHit> &hits);

private:
    class Worker;
    void post(Worker *worker, std::function<void(TranslationMemory &)> job);
    void postNextBatch();
    void waitForWorkers();
    void report(std::function<void()> signal);

    QString m_path;
    std::shared_ptr<std::atomic<bool>> m_failed;
    std::shared_ptr<std::atomic<quint64>> m_latestLookup;
    std::shared_ptr<std::atomic<bool>> m_cancelLookup; // of the latest lookup
    QThread *m_writerThread = nullptr;
    QThread *m_readerThread = nullptr;
    Worker *m_writer = nullptr;
    Worker *m_reader = nullptr;
    // importBatches: the batches still to come, and whether one is with the writer.
    std::function<MemoryBatch()> m_nextBatch;
    bool m_batchPosted = false;
    quint64 m_batchesCall = 0; // counts the calls, so a replaced one adds nothing to the total
    int m_batchesAdded = 0;
};
