/*
 * Presents the flat list of findings as a tree of two levels, checks above their findings, without
 * copying the findings. Groups hold line numbers of the list, and the data of a finding is fetched
 * from there. Any reset, insertion or removal in the list rebuilds all groups inside a model
 * reset, so indexes from before do not survive it. An index keeps its level and group in its
 * internal id: 0 for a group, otherwise the group's row + 1.
 */
#include "problemgroupmodel.h"

#include "problemlistmodel.h"

#include <QFont>

#include <algorithm>

namespace {

// A finding's index carries its group + 1; a group's carries 0.
constexpr quintptr GroupLevel = 0;

} // namespace

ProblemGroupModel::ProblemGroupModel(ProblemListModel *lines, CheckName checkName, QObject *parent)
    : QAbstractItemModel(parent), m_lines(lines), m_checkName(std::move(checkName))
{
    // The reset begins before the list changes, so that whoever reads the groups at its start
    // (the panel keeping the selection) still finds them matching the list.
    const auto begin = [this] { beginResetModel(); };
    // The rebuild has to happen before endResetModel, because views read the new groups as soon as
    // that is called.
    const auto end = [this] {
        Rebuild();
        endResetModel();
    };
    connect(lines, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(lines, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(lines, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(lines, &QAbstractItemModel::modelReset, this, end);
    connect(lines, &QAbstractItemModel::rowsInserted, this, end);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, end);
    // No reset is needed around the first build: nothing can be attached to the model during
    // construction.
    Rebuild();
}

// Collects the lines by check in one pass, sorts the groups, then records for each line its group
// and its place in it, so that indexOfLine needs no search.
void ProblemGroupModel::Rebuild()
{
    m_groups.clear();
    const int count = m_lines->rowCount();
    m_groupOfLine.assign(size_t(count), -1);
    m_placeOfLine.assign(size_t(count), -1);
    QHash<QString, int> groupOf;
    for (int line = 0; line < count; ++line) {
        const Finding &f = m_lines->finding(line);
        auto it = groupOf.find(f.check);
        if (it == groupOf.end()) {
            it = groupOf.insert(f.check, int(m_groups.size()));
            m_groups.push_back(Group{f.check, false, {}});
        }
        Group &group = m_groups[size_t(*it)];
        // A single error makes the whole group an error group, which moves it up and shows it in
        // bold.
        group.error = group.error || f.severity == Severity::Error;
        group.lines.push_back(line);
    }
    // Groups with errors come first, then the larger ones; the stable sort leaves ties in order of
    // first occurrence. Warnings A with 5 lines and errors B and C with 2 each become B, C, A.
    std::stable_sort(m_groups.begin(), m_groups.end(), [](const Group &a, const Group &b) {
        if (a.error != b.error)
            return a.error;
        return a.lines.size() > b.lines.size();
    });
    // Only after the sort, which moves the groups; the positions in groupOf no longer hold from
    // there on.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        for (size_t i = 0; i < m_groups[g].lines.size(); ++i) {
            m_groupOfLine[size_t(m_groups[g].lines[i])] = int(g);
            m_placeOfLine[size_t(m_groups[g].lines[i])] = int(i);
        }
    }
}

QModelIndex ProblemGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, column, GroupLevel) : QModelIndex();
    // Findings have no children, so a parent has to be a group that still exists.
    if (parent.internalId() != GroupLevel || parent.row() >= int(m_groups.size()))
        return {};
    const Group &group = m_groups[size_t(parent.row())];
    // A finding in group row 2 carries the id 3, from which parent() gets back row 2.
    return row < int(group.lines.size()) ? createIndex(row, column, quintptr(parent.row()) + 1)
                                         : QModelIndex();
}

QModelIndex ProblemGroupModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == GroupLevel)
        return {};
    // Parents are in column 0, the only column for which rowCount reports children.
    return createIndex(int(child.internalId() - 1), 0, GroupLevel);
}

int ProblemGroupModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() != GroupLevel || parent.column() != 0)
        return 0;
    return int(m_groups[size_t(parent.row())].lines.size());
}

int ProblemGroupModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant ProblemGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The columns of a finding are those of the list, so the same column is passed on for every
    // role. Groups show something in column 0 only.
    if (index.internalId() != GroupLevel)
        return m_lines->index(line(index), index.column()).data(role);
    const Group &group = m_groups[size_t(index.row())];
    if (index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A check with 4 findings reads as its display name followed by "(4)"; the tooltip gives
        // the check's own identifier.
        return QStringLiteral("%1 (%2)").arg(m_checkName(group.check)).arg(group.lines.size());
    case Qt::ToolTipRole:
        return group.check;
    case Qt::FontRole: {
        QFont font;
        font.setBold(group.error);
        return font;
    }
    default:
        return {};
    }
}

QVariant ProblemGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_lines->headerData(section, orientation, role);
}

// Leads from a tree index back to the line in the flat list; a group or an invalid index gives -1.
int ProblemGroupModel::line(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == GroupLevel)
        return -1;
    const Group &group = m_groups[size_t(index.internalId() - 1)];
    return index.row() < int(group.lines.size()) ? group.lines[size_t(index.row())] : -1;
}

QString ProblemGroupModel::check(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // Works on both levels: a group's row is its position, while a finding has it in the id, one
    // higher.
    const size_t g =
        index.internalId() == GroupLevel ? size_t(index.row()) : size_t(index.internalId() - 1);
    return g < m_groups.size() ? m_groups[g].check : QString();
}

// Finds a group by its check, which stays the same when a rebuild moves the group to another row.
QModelIndex ProblemGroupModel::groupOf(const QString &check) const
{
    for (size_t g = 0; g < m_groups.size(); ++g) {
        if (m_groups[g].check == check)
            return createIndex(int(g), 0, GroupLevel);
    }
    return {};
}

QModelIndex ProblemGroupModel::indexOfLine(int line) const
{
    if (line < 0 || line >= int(m_groupOfLine.size()))
        return {};
    const int group = m_groupOfLine[size_t(line)];
    return createIndex(m_placeOfLine[size_t(line)], 0, quintptr(group) + 1);
}
