#pragma once

#include <QAbstractTableModel>

#include <functional>

class PhraseTable;

// The phrase grid's view of the PhraseTable: model row i is table row i + 1, and table
// row 0 (the two language names) is the horizontal header, so the header is never selected.
// Cells are read on demand; nothing is copied, so a table of any size shows at once.
class PhraseGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PhraseGridModel(const PhraseTable &table, QObject *parent = nullptr);

    static int tableRow(int modelRow) { return modelRow + 1; }
    static int modelRow(int tableRow) { return tableRow - 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The table was replaced as a whole.
    void reset();
    // A cell of table row `row` changed.
    void tableRowChanged(int row);
    // The header texts (table row 0) changed.
    void headerChanged();
    // The tooltip of a table row's cells; none when the provider answers an empty text.
    void setToolTipProvider(std::function<QString(int tableRow)> provider)
    {
        m_toolTip = std::move(provider);
    }

private:
    std::function<QString(int)> m_toolTip;
    const PhraseTable &m_table;
};
