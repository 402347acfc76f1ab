/*
 * Shows the keys that differ between the file on disk and our copy, and turns the button clicked
 * into a DiskAnswer. The table model works straight on the caller's list: a tick in the "On disk"
 * column sets takeTheirs there, and the Result column is worked out from the list whenever the
 * view asks. WidgetToolkit calls Ask, which runs the dialog modally and returns the answer, while
 * the choices travel back in the list. The merging or writing that follows an answer is left to
 * the caller.
 */
#include "diskchangedialog.h"
#include "ui/editor/accessibletext.h"

#include "ui/editor/widgettoolkit.h"
#include "core/editor/diskguard.h"
#include "core/langfiles/utf8.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A view of the change list, no per-cell items: a reformatted file may list every key.
class ChangeModel : public QAbstractTableModel
{
public:
    // Keeps a reference, not a copy, so the list must outlive the model and keep its size while
    // the view is open: no insert, remove or reset signals are sent.
    explicit ChangeModel(std::vector<KeyChange> &changes, QObject *parent)
        : QAbstractTableModel(parent), m_changes(changes)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_changes.size());
    }
    int columnCount(const QModelIndex &) const override { return 4; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Indexed by section without a check, so there must be as many names as columnCount()
        // returns, for sections 0 to 3.
        static const char *const Names[] = {"Key", "On disk", "Ours", "Result"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(Names[section]);
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const KeyChange &change = m_changes[size_t(index.row())];
        // Other cells give an empty value for this role, and the view then draws no check box for
        // them.
        if (role == Qt::CheckStateRole && index.column() == 1 && change.kind == KeyChange::Both)
            return change.takeTheirs ? Qt::Checked : Qt::Unchecked;
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return QString::fromUtf8(change.section + ':' + change.key);
        case 1:
            return change.theirsPresent ? DecodeUtf8(change.theirs) : QStringLiteral("(deleted)");
        case 2:
            return DecodeUtf8(change.ours);
        default:
            // Column 3: for a key both sides changed the tick decides, so the text must follow
            // takeTheirs; for other rows resultIsTheirs() does.
            if (change.kind == KeyChange::Both)
                return change.takeTheirs ? QStringLiteral("on disk (both changed)")
                                         : QStringLiteral("ours (both changed)");
            return change.resultIsTheirs() ? QStringLiteral("on disk") : QStringLiteral("ours");
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Only the on-disk cell of a key both sides changed can be ticked; setData() tests this
        // flag to refuse other cells.
        if (index.column() == 1 && m_changes[size_t(index.row())].kind == KeyChange::Both)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // The check state arrives as a number: Qt::Checked is 2, so 2 takes theirs and 0 keeps
        // ours. This writes to the caller's list at once, and Cancel does not undo it.
        m_changes[size_t(index.row())].takeTheirs = value.toInt() == Qt::Checked;
        // Column 3 is included because its text depends on the tick in column 1.
        emit dataChanged(index.siblingAtColumn(1), index.siblingAtColumn(3));
        return true;
    }

private:
    std::vector<KeyChange> &m_changes;
};

} // namespace

// The answer starts as Cancel, so Escape or the window's close button, which run no click handler,
// also count as Cancel.
DiskChangeDialog::DiskChangeDialog(const QString &fileName, std::vector<KeyChange> &changes,
                                   const QString &warning, QWidget *parent)
    : QDialog(parent), m_answer(DiskAnswer::Cancel)
{
    setObjectName(QStringLiteral("DiskChangeDialog"));
    setWindowTitle(QStringLiteral("Glossmith"));
    auto *layout = new QVBoxLayout(this);
    if (!warning.isEmpty()) {
        auto *label = new QLabel(warning, this);
        label->setObjectName(QStringLiteral("DamageWarning"));
        label->setWordWrap(true);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
    }
    layout->addWidget(new QLabel(
        QStringLiteral("The file \"%1\" was changed by another program since it was read.\n\n"
                       "Merge keeps their changes and ours; where both changed a key, tick "
                       "the text on disk to take it.")
            .arg(fileName),
        this));
    m_table = new QTableView(this);
    SetAccessibleText(m_table, QStringLiteral("Changed keys"),
                      QStringLiteral("Each key changed on disk or by us, with both texts"));
    // A view does not own its model; with the table as parent, the model is deleted along with it.
    m_table->setModel(new ChangeModel(changes, m_table));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_table);

    auto *buttons = new QDialogButtonBox(this);
    const auto add = [&](const QString &text, DiskAnswer answer,
                         QDialogButtonBox::ButtonRole role) {
        QPushButton *button = buttons->addButton(text, role);
        button->setObjectName(text);
        // The answer is captured by value because the click comes long after add() has returned.
        // It is stored before the dialog closes, so answer() is right once exec() returns.
        connect(button, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            answer == DiskAnswer::Cancel ? reject() : accept();
        });
        return button;
    };
    QPushButton *merge =
        add(QStringLiteral("Merge"), DiskAnswer::Merge, QDialogButtonBox::AcceptRole);
    QPushButton *overwrite =
        add(QStringLiteral("Overwrite"), DiskAnswer::Overwrite, QDialogButtonBox::DestructiveRole);
    // A damaged file is no base for a merge: the default writes ours whole.
    (warning.isEmpty() ? merge : overwrite)->setDefault(true);
    add(QStringLiteral("Cancel"), DiskAnswer::Cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(640, 360);
}

DiskChangeDialog::~DiskChangeDialog() = default;

DiskAnswer DiskChangeDialog::Ask(QWidget *parent, const QString &fileName,
                                 std::vector<KeyChange> &changes, const QString &warning)
{
    DiskChangeDialog dialog(fileName, changes, warning, parent);
    // Pushed over whatever cursor the caller has set, such as a wait cursor, so the user can see
    // to click. The restore after exec() pops it again, so the two calls must stay paired.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    QApplication::restoreOverrideCursor();
    return dialog.answer();
}

// The main window's answers to the questions of a changed or deleted target file.
DiskAnswer WidgetToolkit::askDiskChanges(const QString &fileName, std::vector<KeyChange> &changes,
                                         const QString &warning)
{
    return DiskChangeDialog::Ask(boxParent(), fileName, changes, warning);
}

bool WidgetToolkit::askRecreateDeleted(const QString &fileName)
{
    // Any answer but Yes means the file is not written again.
    return messageBox(QStringLiteral("The file \"%1\" has been deleted from the disk by another "
                                     "program.\n\nSave it again?")
                          .arg(fileName),
                      MessageBox::YesNoQuestion) == MessageBox::Yes;
}
