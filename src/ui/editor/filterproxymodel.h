#pragma once

#include <QAbstractProxyModel>

#include <functional>
#include <vector>

// The grid's view of the phrase grid model: all rows, or only the rows a filter let through.
// Rows are table rows underneath (model row i of the source is table row i + 1); the list of
// shown rows is computed elsewhere and handed over whole, so a change of filter costs one reset
// and no per-row calls into the proxy.
class FilterProxyModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit FilterProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;

    // Shows only `sourceRows` (ascending source model rows); showAll() lifts the filter.
    void setShownRows(std::vector<int> sourceRows);
    void showAll();
    bool filtering() const { return m_filtering; }
    int shownCount() const { return rowCount(); }

    // Adds one hidden source row to the shown rows, in its place; false when it was shown.
    bool reveal(int sourceRow);
    bool isShown(int sourceRow) const;
    // The nearest shown source row after (step 1) or before (step -1) `sourceRow`; -1 if none.
    int shownNeighbour(int sourceRow, int step) const;

    // Display text of a source cell, when set (the decoded view); tooltip of a source row.
    void setDisplayText(std::function<QString(const QString &stored)> display);
    void setToolTip(std::function<QString(int sourceRow)> toolTip)
    {
        m_toolTip = std::move(toolTip);
    }
    // The decoration of a source row's first cell (the row's marks); none when unset.
    void setDecoration(std::function<QVariant(int sourceRow)> decoration)
    {
        m_decoration = std::move(decoration);
    }

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int sourceRowOf(int proxyRow) const;
    int proxyRowOf(int sourceRow) const;
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);

    bool m_filtering = false;
    std::vector<int> m_rows; // shown source rows, ascending, while filtering
    std::function<QString(const QString &)> m_display;
    std::function<QString(int)> m_toolTip;
    std::function<QVariant(int)> m_decoration;
    QList<QMetaObject::Connection> m_connections;
};
