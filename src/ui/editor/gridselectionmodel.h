#pragma once

#include <QItemSelectionModel>

#include <functional>

// The phrase grid's selection model. Every change of the current index passes through
// setCurrentIndex: a click (also on the row that is already current), the grid's own
// movement keys and programmatic moves. The hook runs there, before the change, so the
// select-cell step can commit the row being left.
class GridSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    using Hook = std::function<void(int modelRow)>;

    explicit GridSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

    void setBeforeCurrentChange(Hook hook) { m_hook = std::move(hook); }
    // While blocked, moves do not run the hook (the grid is being reset).
    void setHookBlocked(bool blocked) { m_blocked = blocked; }
    bool hookBlocked() const { return m_blocked; }

    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override;

private:
    Hook m_hook;
    bool m_blocked = false;
};
