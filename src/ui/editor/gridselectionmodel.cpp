/*
 * Calls a hook with the row about to become current, then lets Qt make the change.
 */
#include "gridselectionmodel.h"

GridSelectionModel::GridSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
{
}

void GridSelectionModel::setCurrentIndex(const QModelIndex &index,
                                         QItemSelectionModel::SelectionFlags command)
{
    // An invalid index has no row to report, but still reaches Qt.
    if (m_hook && !m_blocked && index.isValid())
        m_hook(index.row());
    QItemSelectionModel::setCurrentIndex(index, command);
}
