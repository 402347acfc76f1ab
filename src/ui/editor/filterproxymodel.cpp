/*
 * Maps between the rows of a flat source table and the rows shown in the grid. Without a filter
 * the two numbers are the same and m_rows is empty; with one, a proxy row is a position in m_rows,
 * whose ascending order lets source rows be found by binary search. Each change to m_filtering or
 * m_rows is made between the begin and end calls of a reset or an insertion, so that views never
 * see a half-changed mapping.
 */
#include "filterproxymodel.h"

#include <algorithm>

FilterProxyModel::FilterProxyModel(QObject *parent) : QAbstractProxyModel(parent) {}

void FilterProxyModel::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // The old source's connections go first, or its signals would still reset this model.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    m_filtering = false;
    m_rows.clear();
    if (source) {
        // Resets, data changes and header changes are what is passed on, so the source has to
        // announce a new row count by a reset.
        m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                 [this] { beginResetModel(); })
                      << connect(source, &QAbstractItemModel::modelReset, this,
                                 [this] {
                                     // A new table: its rows are all shown until the filter
                                     // runs again.
                                     m_filtering = false;
                                     m_rows.clear();
                                     endResetModel();
                                 })
                      << connect(source, &QAbstractItemModel::dataChanged, this,
                                 &FilterProxyModel::sourceDataChanged)
                      << connect(source, &QAbstractItemModel::headerDataChanged, this,
                                 &QAbstractItemModel::headerDataChanged);
    }
    endResetModel();
}

// An empty list shows no rows at all, since the filter stays on; the order and range of the rows
// are not checked here.
void FilterProxyModel::setShownRows(std::vector<int> sourceRows)
{
    beginResetModel();
    m_rows = std::move(sourceRows);
    m_filtering = true;
    endResetModel();
}

void FilterProxyModel::showAll()
{
    // With no filter on, a reset would only cost the views their selection and current cell.
    if (!m_filtering)
        return;
    beginResetModel();
    m_filtering = false;
    m_rows.clear();
    endResetModel();
}

bool FilterProxyModel::isShown(int sourceRow) const
{
    if (!m_filtering)
        return sourceModel() && sourceRow >= 0 && sourceRow < sourceModel()->rowCount();
    return std::binary_search(m_rows.begin(), m_rows.end(), sourceRow);
}

// Inserts one row instead of resetting, so views keep their state. With 2, 5 and 9 shown,
// revealing 7 finds the place of 9, announces proxy row 2 and gives 2, 5, 7, 9. Also false without
// a filter or for a row outside the source.
bool FilterProxyModel::reveal(int sourceRow)
{
    if (!m_filtering || isShown(sourceRow) || !sourceModel() || sourceRow < 0 ||
        sourceRow >= sourceModel()->rowCount())
        return false;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    const int proxyRow = int(at - m_rows.begin());
    beginInsertRows({}, proxyRow, proxyRow);
    m_rows.insert(at, sourceRow);
    endInsertRows();
    return true;
}

// Under a filter only the sign of the step counts, and the starting row may be hidden: with 2, 5
// and 9 shown, 6 gives 9 forward and 5 backward.
int FilterProxyModel::shownNeighbour(int sourceRow, int step) const
{
    if (!m_filtering) {
        const int next = sourceRow + step;
        return sourceModel() && next >= 0 && next < sourceModel()->rowCount() ? next : -1;
    }
    if (step > 0) {
        const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), sourceRow);
        return at == m_rows.end() ? -1 : *at;
    }
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    return at == m_rows.begin() ? -1 : *(at - 1);
}

void FilterProxyModel::setDisplayText(std::function<QString(const QString &)> display)
{
    m_display = std::move(display);
    // An empty model has no valid corner indexes to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

// Without a filter the number is passed through unchecked; under one, a row out of range gives -1.
int FilterProxyModel::sourceRowOf(int proxyRow) const
{
    if (!m_filtering)
        return proxyRow;
    return proxyRow >= 0 && size_t(proxyRow) < m_rows.size() ? m_rows[size_t(proxyRow)] : -1;
}

int FilterProxyModel::proxyRowOf(int sourceRow) const
{
    if (!m_filtering)
        return sourceRow;
    // lower_bound gives the first shown row not below the one sought, so it must be compared: with
    // 2, 5 and 9 shown, 5 gives 1, but 6 lands on 9 and gives -1.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    return at != m_rows.end() && *at == sourceRow ? int(at - m_rows.begin()) : -1;
}

QModelIndex FilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const int row = sourceRowOf(proxyIndex.row());
    return row < 0 ? QModelIndex() : sourceModel()->index(row, proxyIndex.column());
}

QModelIndex FilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = proxyRowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QModelIndex FilterProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex FilterProxyModel::parent(const QModelIndex &) const
{
    return {};
}

int FilterProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return m_filtering ? int(m_rows.size()) : sourceModel()->rowCount();
}

int FilterProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant FilterProxyModel::data(const QModelIndex &index, int role) const
{
    // The two hooks take source rows and answer in place of the source model; a decoration beyond
    // column 0 still comes from the source.
    if (role == Qt::ToolTipRole && m_toolTip && index.isValid())
        return m_toolTip(sourceRowOf(index.row()));
    if (role == Qt::DecorationRole && m_decoration && index.isValid() && index.column() == 0)
        return m_decoration(sourceRowOf(index.row()));
    const QVariant value = QAbstractProxyModel::data(index, role);
    // Only the display role is converted, so an editor asking for Qt::EditRole gets the stored
    // text.
    if (role == Qt::DisplayRole && m_display)
        return m_display(value.toString());
    return value;
}

void FilterProxyModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    // The table changes a row at a time; pass on the rows that are shown.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Hidden rows give -1 and are skipped: with 2, 5 and 9 shown, a change of source rows 4 to
        // 6 is announced for proxy row 1 alone.
        const int proxyRow = proxyRowOf(row);
        if (proxyRow >= 0)
            emit dataChanged(index(proxyRow, topLeft.column()),
                             index(proxyRow, bottomRight.column()), roles);
    }
}
