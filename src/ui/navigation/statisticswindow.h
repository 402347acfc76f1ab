#pragma once

#include "core/navigation/phrasestatistics.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// The Statistics window: the counts of the file and of every section, with a bar per section
// showing how much of it is translated. Counting runs on a worker thread over a snapshot.
class StatisticsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit StatisticsWindow(QWidget *parent = nullptr);

    // Counts `input` on a worker thread and shows the result when it arrives.
    void count(StatisticsInput input, const QString &title);
    void showCounts(const PairStatistics &stats);
    bool counting() const { return m_counting; }

    QLabel *summary() const { return m_summary; }
    QTableWidget *table() const { return m_table; }

signals:
    void counted();

private:
    QLabel *m_summary;
    QTableWidget *m_table;
    bool m_counting = false;
    int m_generation = 0; // a newer count makes an older one's answer stale
};

// The line about changed sources: how many keys and phrases, or that tracking is off.
QString SourceChangesText(const PairStatistics &stats);

// Translated share of a section, 0..100.
int TranslatedPercent(const TextCounts &counts);
