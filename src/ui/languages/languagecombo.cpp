/*
 * Gives the language lists of the dialogs a common look and fills and reads them.
 * AddCatalogueItems() stores the language number as item data, and SelectedLangID() gets it back
 * from there, so the text shown plays no part in the choice.
 */
#include "languagecombo.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Fixes the height of the items in a list, while the width still comes from the standard delegate
// and so follows the text.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

void UseDialogFont(QWidget &dialog)
{
    QFont font = dialog.font();
    font.setPixelSize(11);
    dialog.setFont(font);
}

void StyleLanguageList(QComboBox &list)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    list.setFont(font);
    // A combo box does not take ownership of its delegate; making the list the parent gets it
    // deleted with the list.
    list.setItemDelegate(new FixedHeightDelegate(14, &list));
}

void AddCatalogueItems(QComboBox &list, const LanguageCatalogue &catalogue)
{
    // Starts empty on each call, so a number is noticed as repeated within one catalogue but not
    // across two calls.
    QList<int> seen;
    for (const CatalogueEntry &entry : catalogue) {
        list.addItem(entry.text, entry.langId);
        // The table of languages holds some numbers twice (26 stands for Croatian and for
        // Serbian, which the locale data both call Croatian): the list keeps both, and says why.
        if (seen.contains(entry.langId))
            list.setItemData(list.count() - 1,
                             QStringLiteral("Listed twice: two languages share the language "
                                            "number %1; both entries choose the same language.")
                                 .arg(entry.langId),
                             Qt::ToolTipRole);
        seen << entry.langId;
    }
}

std::optional<int> SelectedLangID(const QComboBox &list)
{
    // The current index is -1 when nothing is selected. Testing it keeps that case apart from a
    // real number, since toInt() on missing data would give 0.
    if (list.currentIndex() < 0)
        return std::nullopt;
    return list.currentData().toInt();
}
