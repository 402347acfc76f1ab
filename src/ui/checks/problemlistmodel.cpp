/*
 * Turns findings kept in a map by table row into a flat, filtered list for a view. m_findings
 * holds what the checks reported, and m_lines holds one row and index pair per finding that passes
 * the filter, so the text shown is looked up when the view asks. setAll, setFilter and
 * replaceChecks rebuild m_lines inside a model reset, while setRow swaps the lines of one row. The
 * totals and the row searches read m_findings and so ignore the filter.
 */
#include "problemlistmodel.h"

#include "core/checks/checkengine.h"

#include <QColor>

#include <algorithm>
#include <iterator>

ProblemListModel::ProblemListModel(KeyText keyText, QObject *parent)
    : QAbstractTableModel(parent), m_keyText(std::move(keyText))
{
}

int ProblemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ProblemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ProblemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const Line &line = m_lines[size_t(index.row())];
    const Finding &f = m_findings.at(line.row)[size_t(line.index)];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return m_keyText(line.row, f.key);
        case 1:
            return f.check;
        default:
            return f.message;
        }
    case Qt::ToolTipRole:
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(SeverityName(f.severity)),
                                            f.message);
    case Qt::ForegroundRole:
        if (f.severity == Severity::Error)
            return QColor(0xa0, 0x10, 0x10);
        return {};
    default:
        return {};
    }
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"Key", "Check", "Message"};
    return QString::fromLatin1(titles[section]);
}

// The index stored is the place in the row's full list, not among the filtered ones: with checks
// A, B, A and the filter A, the lines carry 0 and 2.
std::vector<ProblemListModel::Line> ProblemListModel::LinesOf(int row) const
{
    std::vector<Line> lines;
    const auto it = m_findings.find(row);
    if (it == m_findings.end())
        return lines;
    for (size_t i = 0; i < it->second.size(); ++i) {
        if (m_filter.isEmpty() || it->second[i].check == m_filter)
            lines.push_back(Line{row, int(i)});
    }
    return lines;
}

// Goes through the map in key order, which gives m_lines the row order that setRow's binary search
// relies on. Callers wrap it in a model reset, since it sends no signals itself.
void ProblemListModel::Rebuild()
{
    m_lines.clear();
    m_total = 0;
    for (const auto &[row, findings] : m_findings) {
        m_total += int(findings.size());
        for (const Line &line : LinesOf(row))
            m_lines.push_back(line);
    }
}

void ProblemListModel::setAll(std::map<int, std::vector<Finding>> findings)
{
    beginResetModel();
    m_findings = std::move(findings);
    Rebuild();
    endResetModel();
}

void ProblemListModel::setFilter(const QString &check)
{
    beginResetModel();
    m_filter = check;
    Rebuild();
    endResetModel();
}

void ProblemListModel::setRow(int row, std::vector<Finding> findings)
{
    const auto byRow = [](const Line &a, const Line &b) { return a.row < b.row; };
    const Line probe{row, 0};
    auto first = std::lower_bound(m_lines.begin(), m_lines.end(), probe, byRow);
    auto last = std::upper_bound(first, m_lines.end(), probe, byRow);
    const int at = int(first - m_lines.begin());
    if (first != last) {
        beginRemoveRows({}, at, int(last - m_lines.begin()) - 1);
        m_lines.erase(first, last);
        endRemoveRows();
    }
    if (const auto it = m_findings.find(row); it != m_findings.end()) {
        m_total -= int(it->second.size());
        m_findings.erase(it);
    }
    if (findings.empty())
        return;
    // Counted before the move below empties the vector.
    m_total += int(findings.size());
    m_findings[row] = std::move(findings);
    // The findings are stored by now, because a view may call data() on the new lines as soon as
    // endInsertRows announces them.
    const std::vector<Line> lines = LinesOf(row);
    if (lines.empty())
        return;
    beginInsertRows({}, at, at + int(lines.size()) - 1);
    m_lines.insert(m_lines.begin() + at, lines.begin(), lines.end());
    endInsertRows();
}

const Finding &ProblemListModel::finding(int line) const
{
    const Line &at = m_lines[size_t(line)];
    return m_findings.at(at.row)[size_t(at.index)];
}

void ProblemListModel::replaceChecks(const QSet<QString> &checks,
                                     std::map<int, std::vector<Finding>> findings)
{
    beginResetModel();
    for (auto it = m_findings.begin(); it != m_findings.end();) {
        std::erase_if(it->second, [&](const Finding &f) { return checks.contains(f.check); });
        // A row left without findings loses its entry: rowsWithFindings and the next and previous
        // searches go by the entries alone.
        it = it->second.empty() ? m_findings.erase(it) : std::next(it);
    }
    for (auto &[row, more] : findings) {
        std::vector<Finding> &into = m_findings[row];
        std::move(more.begin(), more.end(), std::back_inserter(into));
    }
    Rebuild();
    endResetModel();
}

const std::vector<Finding> *ProblemListModel::findingsOf(int row) const
{
    const auto it = m_findings.find(row);
    return it == m_findings.end() ? nullptr : &it->second;
}

int ProblemListModel::nextRowAfter(int row) const
{
    const auto it = m_findings.upper_bound(row);
    return it == m_findings.end() ? -1 : it->first;
}

int ProblemListModel::previousRowBefore(int row) const
{
    auto it = m_findings.lower_bound(row);
    return it == m_findings.begin() ? -1 : (--it)->first;
}
