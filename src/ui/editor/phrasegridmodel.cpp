/*
 * Answers the grid's reads straight from the table, which is held by reference and so must outlive
 * the model. The model cannot notice changes itself. Whoever alters the table then calls reset(),
 * tableRowChanged() or headerChanged() to make views read again.
 */
#include "phrasegridmodel.h"

#include "core/langfiles/phrasetable.h"

PhraseGridModel::PhraseGridModel(const PhraseTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

int PhraseGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.phraseCount();
}

int PhraseGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PhraseGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ToolTipRole && m_toolTip && index.isValid()) {
        const QString tip = m_toolTip(tableRow(index.row()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // cell() takes the column first: model row 0, column 1 reads cell(1, 1).
    return m_table.cell(index.column(), tableRow(index.row()));
}

QVariant PhraseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_table.cell(section, 0);
}

Qt::ItemFlags PhraseGridModel::flags(const QModelIndex &index) const
{
    // Texts are edited in the target pane only.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void PhraseGridModel::reset()
{
    // The pair makes views drop stale indexes and ask for the row count anew.
    beginResetModel();
    endResetModel();
}

void PhraseGridModel::tableRowChanged(int row)
{
    const int r = modelRow(row);
    // Table row 0 maps to -1 and is skipped, as the header has its own signal.
    if (r >= 0 && r < rowCount())
        emit dataChanged(index(r, 0), index(r, 1), {Qt::DisplayRole});
}

void PhraseGridModel::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}
