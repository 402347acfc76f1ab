#pragma once

#include "core/memory/concordance.h"

#include <QDockWidget>

class EditorShell;
class MemoryService;
class QLabel;
class QLineEdit;
class QTreeWidget;
class ReferenceTranslations;

// "Search Memory": where a word or phrase occurs in the translation memory and in the
// reference languages, as whole words, with each pair's source, target, language and origin.
// Both searches run off the window thread; a newer search drops an older one's answers.
// Double-clicking a result copies its target.
class ConcordanceDock : public QDockWidget
{
    Q_OBJECT

public:
    ConcordanceDock(EditorShell &shell, MemoryService &service, ReferenceTranslations &references,
                    QWidget *parent = nullptr);

    void search(const QString &phrase);
    // True until both parts of the latest search have answered.
    bool searching() const { return m_waiting > 0; }
    QTreeWidget *results() const { return m_list; }

private:
    void addHits(quint64 ticket, const std::vector<ConcordanceHit> &hits);
    void showCount();

    EditorShell &m_shell;
    MemoryService &m_service;
    ReferenceTranslations &m_references;
    QLineEdit *m_text = nullptr;
    QLabel *m_count = nullptr;
    QTreeWidget *m_list = nullptr;
    quint64 m_ticket = 0;
    int m_waiting = 0;
    int m_targetHits = 0; // the first rows of the list, pairs into the target language
};
