#pragma once

#include <QAbstractItemModel>

#include <functional>
#include <vector>

class ProblemListModel;

// The Problems panel's list grouped by check: one top-level line per check with its count
// ("Placeholders (12)"), its findings below in row order. Groups with an error come first,
// then the larger ones. It follows the flat list (which F8 and the counts read) and is built
// again whenever that changes; the panel keeps open groups open across it.
class ProblemGroupModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using CheckName = std::function<QString(const QString &id)>;
    ProblemGroupModel(ProblemListModel *lines, CheckName checkName, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The flat list's line of a finding's index; -1 for a group's.
    int line(const QModelIndex &index) const;
    // The group's check id, for a group's index or a finding's.
    QString check(const QModelIndex &index) const;
    // The group of `check`, or an invalid index.
    QModelIndex groupOf(const QString &check) const;
    // The index of the flat list's `line`, or an invalid index.
    QModelIndex indexOfLine(int line) const;

private:
    struct Group
    {
        QString check;
        bool error = false;
        std::vector<int> lines;
    };
    void Rebuild();

    ProblemListModel *m_lines;
    CheckName m_checkName;
    std::vector<Group> m_groups;
    std::vector<int> m_groupOfLine; // the flat line's group
    std::vector<int> m_placeOfLine; // its place in that group
};
