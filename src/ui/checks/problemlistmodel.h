#pragma once

#include "core/checks/check.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>

// The rows of the Problems panel: one line per finding, in row order, optionally only those of
// one check. A row's findings are replaced on their own, so the view keeps its place while
// the user works through the list.
class ProblemListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using KeyText = std::function<QString(int row)>;
    explicit ProblemListModel(KeyText keyText, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // All findings at once (after a scan), keyed by table row.
    void setAll(std::map<int, std::vector<Finding>> findings);
    // The findings of one table row; none removes it.
    void setRow(int row, std::vector<Finding> findings);
    // Shows only the findings of `check`; empty shows all.
    void setFilter(const QString &check);

    // The table row of a list line.
    int tableRow(int line) const { return m_lines[size_t(line)].row; }
    // The finding of a list line.
    const Finding &findingAt(int line) const
    {
        return m_findings.at(m_lines[size_t(line)].row)[size_t(m_lines[size_t(line)].index)];
    }
    int findingCount() const { return m_total; }
    int rowsWithFindings() const { return int(m_findings.size()); }
    const std::vector<Finding> *findingsOf(int row) const;
    // The first table row after `row` with a finding (of any check), or -1.
    int nextRowAfter(int row) const;
    // The last table row before `row` with a finding, or -1.
    int previousRowBefore(int row) const;

private:
    struct Line
    {
        int row;
        int index; // into the row's findings
    };
    std::vector<Line> LinesOf(int row) const;
    void Rebuild();

    KeyText m_keyText;
    std::map<int, std::vector<Finding>> m_findings;
    std::vector<Line> m_lines; // sorted by row
    QString m_filter;
    int m_total = 0;
};
