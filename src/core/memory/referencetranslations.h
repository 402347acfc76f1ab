#pragma once

#include "referencetable.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QThread;
class PairDocument;

// The reference translations of the loaded pair: the texts of the same keys in every other
// language file of the source's folder (the source and the target file left out). Read in
// the background after a load; read again, in the background too, when a file of the folder
// changes on disk (only the files that changed are read again). Until a reading is done,
// the previous table answers.
class ReferenceTranslations : public QObject
{
    Q_OBJECT

public:
    explicit ReferenceTranslations(QObject *parent = nullptr);
    ~ReferenceTranslations() override;

    // Starts reading for the pair now loaded.
    void setPair(const PairDocument &doc);

    std::vector<ReferenceText> forRow(int row) const;
    // The table now in place (null before the first reading); immutable, so another thread
    // may read it.
    std::shared_ptr<const ReferenceTable> table() const { return m_table; }
    bool reading() const { return m_thread != nullptr; }

signals:
    // A new table is in place: ask again for the shown row.
    void updated();

private:
    void startReading();
    void scheduleReading();

    // The pair's keys, copied for the reader only once the folder has files to read.
    const PairDocument *m_doc = nullptr;
    ReferenceTable::Keys m_keys;
    int m_phraseCount = 0;
    QString m_folder;
    QString m_sourcePath;
    QString m_targetPath;
    std::shared_ptr<const ReferenceTable> m_table;
    QThread *m_thread = nullptr;
    bool m_again = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle; // a save touches a file several times: read once it is quiet
};
