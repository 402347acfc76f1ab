/*
 * Runs a phrase search against the memory service and the reference table and merges both answers
 * into one list. search() opens a new round: it raises m_ticket, counts in m_waiting the parts it
 * starts, and leaves the rest to addHits, which takes the answers of either part in whatever order
 * they come. An answer with an older ticket is dropped there before it touches the count or the
 * list. m_targetHits keeps the length of the leading block of rows, the pairs into the current
 * target language, so a second answer can extend that block.
 */
#include "concordancedock.h"

#include "core/editor/editorsession.h"
#include "core/memory/memoryservice.h"
#include "core/memory/referencetranslations.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/editorshell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enough to see how a phrase is used; more would only slow the list down.
constexpr int MaxHits = 500;

// Keeps a text with CR LF breaks on one row, since the list gives all rows the same height:
// "a\r\nb" shows as "a ⏎ b". The text is for display only; the untouched one goes into the item's
// data.
QString OneLine(const QString &text)
{
    QString line = text;
    return line.replace(QLatin1String("\r\n"), QStringLiteral(" ⏎ "));
}

} // namespace

ConcordanceDock::ConcordanceDock(EditorShell &shell, MemoryService &service,
                                 ReferenceTranslations &references, QWidget *parent)
    : QDockWidget(QStringLiteral("Search Memory"), parent), m_shell(shell), m_service(service),
      m_references(references)
{
    setObjectName(QStringLiteral("ConcordanceDock"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    m_text = new QLineEdit(body);
    m_text->setObjectName(QStringLiteral("ConcordanceText"));
    m_text->setPlaceholderText(QStringLiteral("Word or phrase"));
    SetAccessibleText(m_text, QStringLiteral("Search memory for"),
                      QStringLiteral("Whole words or a phrase, searched in sources and targets"));
    auto *go = new QPushButton(QStringLiteral("Search"), body);
    go->setObjectName(QStringLiteral("ConcordanceSearch"));
    m_count = new QLabel(body);
    m_count->setObjectName(QStringLiteral("ConcordanceCount"));
    top->addWidget(m_text, 1);
    top->addWidget(go);
    top->addWidget(m_count);
    layout->addLayout(top);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("ConcordanceList"));
    SetAccessibleText(m_list, QStringLiteral("Memory search results"),
                      QStringLiteral("Source, target, language and origin of each pair found; "
                                     "double-click copies the target"));
    m_list->setHeaderLabels({QStringLiteral("Source"), QStringLiteral("Target"),
                             QStringLiteral("Language"), QStringLiteral("From")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_list);
    setWidget(body);

    connect(m_text, &QLineEdit::returnPressed, this, [this] { search(m_text->text()); });
    connect(go, &QPushButton::clicked, this, [this] { search(m_text->text()); });
    connect(&m_service, &MemoryService::concordanceFound, this, &ConcordanceDock::addHits);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Taken from Qt::UserRole and not from the column's text, which holds the ⏎ marks of
        // OneLine.
        QGuiApplication::clipboard()->setText(item->data(1, Qt::UserRole).toString());
        m_shell.showStatus(QStringLiteral("The target was copied."));
    });
}

void ConcordanceDock::search(const QString &phrase)
{
    // Puts the phrase of a caller such as MemoryPanel::searchMemory into the box, so it names what
    // the list shows.
    m_text->setText(phrase);
    m_list->clear();
    m_targetHits = 0;
    // Raised before the test for an empty phrase, so a blank search also turns away the answers
    // still on their way.
    const quint64 ticket = ++m_ticket;
    // Starting again from 0 is right because addHits leaves the count alone for older tickets.
    m_waiting = 0;
    if (phrase.simplified().isEmpty()) {
        showCount();
        return;
    }
    if (m_service.available()) {
        ++m_waiting;
        // The limit goes to each of the two searches separately, so the list can hold more than
        // MaxHits rows.
        m_service.searchConcordance(ticket, phrase, MaxHits);
    }
    if (const auto table = m_references.table()) {
        ++m_waiting;
        // The pool thread gets its own copies of the phrase and the rows, so it does not read the
        // session while the user edits.
        QThreadPool::globalInstance()->start([self = QPointer<ConcordanceDock>(this), ticket,
                                              phrase, table,
                                              rows = m_shell.state().doc().PhraseTable()] {
            auto hits = SearchReferences(*table, rows, phrase, MaxHits);
            // Queued to the dock's own thread, as addHits works on widgets.
            QMetaObject::invokeMethod(
                self, [self, ticket, hits = std::move(hits)] { self->addHits(ticket, hits); },
                Qt::QueuedConnection);
        });
    }
    // Reads "0 found" at once when neither part could be started.
    showCount();
}

void ConcordanceDock::addHits(quint64 ticket, const std::vector<ConcordanceHit> &hits)
{
    if (ticket != m_ticket)
        return;
    --m_waiting;
    // Pairs into the language being translated to come first: they are the ones to reuse.
    const PairDocument &doc = m_shell.state().doc();
    // A hit may name its language by ID or by name, so both are compared; an ID of 1031 matches
    // the text "1031". An empty target name is left out, or hits without a language would match
    // it.
    const QString targetId = QString::number(doc.TargetLangID());
    const auto intoTarget = [&](const ConcordanceHit &hit) {
        return hit.language == targetId ||
               (!doc.TargetLangName().isEmpty() && hit.language == doc.TargetLangName());
    };
    QList<QTreeWidgetItem *> items;
    QList<QTreeWidgetItem *> targetItems;
    for (const ConcordanceHit &hit : hits) {
        auto *item = new QTreeWidgetItem(
            {OneLine(hit.source), OneLine(hit.target), hit.language, hit.origin});
        item->setData(1, Qt::UserRole, hit.target);
        item->setToolTip(0, hit.source);
        item->setToolTip(1, hit.target);
        (intoTarget(hit) ? targetItems : items) << item;
    }
    // If the first answer brought 2 target pairs and 3 others, a target pair of the second goes in
    // at row 2, before those 3, and its other pairs go to the end.
    m_list->insertTopLevelItems(m_targetHits, targetItems);
    m_targetHits += int(targetItems.size());
    m_list->addTopLevelItems(items);
    showCount();
}

void ConcordanceDock::showCount()
{
    const int count = m_list->topLevelItemCount();
    m_count->setText(searching() ? QStringLiteral("Searching...")
                                 : QStringLiteral("%1 found").arg(count));
}
