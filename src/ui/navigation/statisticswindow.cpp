/*
 * Counts the phrases, words and characters of a pair in the background and lists them by section.
 * count() empties the table, hands its input to a low-priority worker thread and returns; the
 * result comes back as a queued call on the application object, which fills the window through
 * showCounts() and emits counted(). Each count takes a new generation number, and an answer with
 * an older number is dropped, so the latest request wins whichever worker ends first. The worker
 * itself touches none of the window's members.
 */
#include "statisticswindow.h"

#include "core/editor/counted.h"
#include "ui/editor/accessibletext.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {
// The order is shared with Headers and, from Keys on, with the values in SetRow(): a new figure
// has to go into the same place in all three.
enum Column
{
    Name,
    Progress,
    Keys,
    Phrases,
    Untranslated,
    SourceWords,
    TargetWords,
    SourceCharacters,
    TargetCharacters,
    ColumnCount
};

const char *const Headers[ColumnCount] = {"Section",      "Translated",        "Keys",
                                          "Phrases",      "Untranslated",      "Source words",
                                          "Target words", "Source characters", "Target characters"};

// Paints the translated share as a bar with the figure beside it; a delegate keeps a file of a
// thousand sections as cheap as any other table. The figure sits outside the bar in the cell's
// own text colour: drawn on the bar, part of it was white on the bar's white remainder.
class BarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell without the base class: the bar's length comes from the number under
    // Qt::UserRole and the figure from the display text, so a cell in this column needs both, as
    // SetRow() sets them.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString figure = index.data(Qt::DisplayRole).toString();
        // Measured for the widest figure and not for the cell's own, so that the bars of all rows
        // end at the same place.
        const int figureWidth = cell.fontMetrics.horizontalAdvance(QStringLiteral("100 %")) + 6;
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 3, -2 - figureWidth, -3);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = index.data(Qt::UserRole).toInt();
        bar.textVisible = false;
        bar.state = option.state | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
        // The text begins where the bar's share of the cell ends: in a cell 120 wide with a
        // figureWidth of 46, the bar spans 2 to 72 and the text 74 to 118.
        const QRect textRect = option.rect.adjusted(option.rect.width() - figureWidth, 0, -2, 0);
        // The view goes on painting other cells with the same painter, so the changed pen must not
        // outlast this call.
        painter->save();
        painter->setPen(cell.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, figure);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Leaves 70 beside the figure for the bar; resizeColumnsToContents() takes the column's
        // width from here.
        size.setWidth(option.fontMetrics.horizontalAdvance(QStringLiteral("100 %")) + 70);
        return size;
    }
};

// Fills one row that must already exist, since setItem() does not add rows. The table owns the
// items and deletes those they replace.
void SetRow(QTableWidget *table, int row, const QString &name, const TextCounts &c)
{
    // Listed in the order of the columns Keys to TargetCharacters, as the loop below places value
    // i in column Keys + i.
    const qint64 values[] = {c.keys,        c.phrases,          c.untranslated,    c.sourceWords,
                             c.targetWords, c.sourceCharacters, c.targetCharacters};
    table->setItem(row, Name, new QTableWidgetItem(name));
    auto *progress = new QTableWidgetItem(QStringLiteral("%1 %").arg(TranslatedPercent(c)));
    progress->setData(Qt::UserRole, TranslatedPercent(c));
    table->setItem(row, Progress, progress);
    for (int i = 0; i < int(std::size(values)); ++i) {
        auto *item = new QTableWidgetItem(QString::number(values[i]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, Keys + i, item);
    }
}
} // namespace

// The review line brings its own leading line break, so it can be appended to either answer and
// leaves no blank line when nothing is marked.
QString SourceChangesText(const PairStatistics &stats)
{
    const QString review = stats.reviewKeys > 0
                               ? QStringLiteral("\nNeeds review: %1 in %2")
                                     .arg(Counted(stats.reviewKeys, "key", "keys"),
                                          Counted(stats.reviewPhrases, "phrase", "phrases"))
                               : QString();
    if (!stats.tracking)
        return QStringLiteral("Tracking of source changes is off.") + review;
    return QStringLiteral("Source changed since the translation was confirmed: %1 in %2")
               .arg(Counted(stats.file.staleKeys, "key", "keys"),
                    Counted(stats.file.stalePhrases, "phrase", "phrases")) +
           review;
}

// Rounds down, so 100 means that nothing is left: 999 of 1000 phrases give 99. No phrases at all
// count as 100, which also avoids a division by zero. The product is taken in qint64 because int
// would overflow from about 21 million translated phrases on.
int TranslatedPercent(const TextCounts &counts)
{
    return counts.phrases > 0 ? int(qint64(counts.translated()) * 100 / counts.phrases) : 100;
}

StatisticsWindow::StatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Statistics"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("StatisticsSummary"));
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("StatisticsTable"));
    SetAccessibleText(m_table, QStringLiteral("Statistics"),
                      QStringLiteral("Phrases, words and characters, translated and still to "
                                     "translate, for the whole file and each section"));
    for (int c = 0; c < ColumnCount; ++c)
        m_table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(Headers[c])));
    m_table->setItemDelegateForColumn(Progress, new BarDelegate(m_table));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The section names get the width the other columns leave; those are fitted to their contents
    // in showCounts().
    m_table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table);
    resize(760, 420);
}

void StatisticsWindow::count(StatisticsInput input, const QString &title)
{
    m_counting = true;
    // The number the answer has to match when it arrives. If a second count starts while the first
    // is running, the first answer finds m_generation one higher and returns early, and m_counting
    // stays true until the second one comes.
    const int generation = ++m_generation;
    m_summary->setText(title + QStringLiteral("\nCounting..."));
    m_table->setRowCount(0);
    // Becomes null when the window is destroyed. It is tested in the queued call, on the window
    // thread, so the window cannot be deleted between the test and the use.
    QPointer<StatisticsWindow> self(this);
    QThread *worker = QThread::create([self, generation, title, input = std::move(input)] {
        PairStatistics stats = ComputeStatistics(input);
        // The window may be gone by now: the answer goes through the application object and
        // looks for it there, on the window thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, title, stats = std::move(stats)] {
                if (!self || generation != self->m_generation)
                    return;
                self->m_counting = false;
                self->showCounts(stats);
                // showCounts() writes the summary anew, so the title can go in front of it only
                // afterwards.
                self->m_summary->setText(title + QLatin1Char('\n') + self->m_summary->text());
                emit self->counted();
            },
            Qt::QueuedConnection);
    });
    // Nothing else owns the thread object. The window keeps no pointer to it either, so destroying
    // the window does not wait for a running count.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}

void StatisticsWindow::showCounts(const PairStatistics &stats)
{
    const TextCounts &f = stats.file;
    m_summary->setText(QStringLiteral("%1 phrases, %2 keys, %3 untranslated (%4 % translated); "
                                      "source %5 words, %6 characters; target %7 words, %8 "
                                      "characters")
                           .arg(f.phrases)
                           .arg(f.keys)
                           .arg(f.untranslated)
                           .arg(TranslatedPercent(f))
                           .arg(f.sourceWords)
                           .arg(f.sourceCharacters)
                           .arg(f.targetWords)
                           .arg(f.targetCharacters) +
                       QLatin1Char('\n') + SourceChangesText(stats));
    // Row 0 is the whole file and section i goes to row i + 1: three sections make four rows.
    m_table->setRowCount(int(stats.sections.size()) + 1);
    SetRow(m_table, 0, QStringLiteral("(whole file)"), f);
    for (size_t i = 0; i < stats.sections.size(); ++i)
        SetRow(m_table, int(i) + 1, QString::fromUtf8(stats.sections[i].section),
               stats.sections[i].counts);
    m_table->resizeColumnsToContents();
}
