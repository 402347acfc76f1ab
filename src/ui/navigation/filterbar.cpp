/*
 * Builds the filter controls above the grid and turns their state into one FilterSettings value
 * and back. A change by the user goes out as the single settingsChanged signal, and the receiver
 * then reads settings(). setSettings and setSections block the controls' signals, so what they
 * change stays silent. A section asked for before the list holds it waits in m_pendingSection, and
 * settings() reports it until setSections has filled the list.
 */
#include "filterbar.h"
#include "ui/editor/accessibletext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The order must follow PhraseState, since settings() and setSettings() cast between the list's
// row and the enum. A name in the wrong place would filter by another state.
const char *const StateNames[PhraseStateCount] = {"All",
                                                  "Untranslated",
                                                  "Translated",
                                                  "With problems",
                                                  "Changed in this session",
                                                  "With a key's own translation",
                                                  "Source changed",
                                                  "Needs review"};
}

QString ShownCountText(int shown, int total)
{
    return QStringLiteral("%1 of %2 phrases shown").arg(shown).arg(total);
}

FilterBar::FilterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterBar"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FilterText"));
    m_text->setPlaceholderText(QStringLiteral("Filter"));
    m_text->setClearButtonEnabled(true);
    SetAccessibleText(m_text, QStringLiteral("Filter text"),
                      QStringLiteral("Shows only the phrases whose source or translation "
                                     "contains this text"));
    // The clear button is the line edit's only tool button.
    if (auto *clear = m_text->findChild<QToolButton *>())
        SetAccessibleText(clear, QStringLiteral("Clear filter text"),
                          QStringLiteral("Empties the filter text"));
    m_regex = new QCheckBox(QStringLiteral("Regular expression"), this);
    m_regex->setObjectName(QStringLiteral("FilterRegex"));
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("FilterState"));
    SetAccessibleText(m_state, QStringLiteral("Phrase state"),
                      QStringLiteral("Shows only the phrases in this state"));
    for (const char *name : StateNames)
        m_state->addItem(QString::fromUtf8(name));
    m_section = new QComboBox(this);
    m_section->setObjectName(QStringLiteral("FilterSection"));
    SetAccessibleText(m_section, QStringLiteral("Section"),
                      QStringLiteral("Shows only the phrases of this section"));
    m_section->addItem(QStringLiteral("All sections"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("FilterCount"));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("FilterNote"));

    auto *first = new QHBoxLayout;
    first->addWidget(m_text, 1);
    first->addWidget(m_regex);
    auto *second = new QHBoxLayout;
    second->addWidget(m_state, 1);
    second->addWidget(m_section, 1);
    auto *third = new QHBoxLayout;
    third->addWidget(m_count);
    third->addWidget(m_note, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(3);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addLayout(third);

    // These signals also fire when code changes a value, which is why setSettings and setSections
    // block them.
    connect(m_text, &QLineEdit::textChanged, this, &FilterBar::settingsChanged);
    connect(m_regex, &QCheckBox::toggled, this, &FilterBar::settingsChanged);
    connect(m_state, &QComboBox::currentIndexChanged, this, &FilterBar::settingsChanged);
    connect(m_section, &QComboBox::currentIndexChanged, this, &FilterBar::settingsChanged);
}

FilterSettings FilterBar::settings() const
{
    FilterSettings s;
    s.text = m_text->text();
    s.regex = m_regex->isChecked();
    // A combo box without a choice has index -1, which becomes state 0 here.
    s.state = PhraseState(std::max(m_state->currentIndex(), 0));
    // Row 0 carries no section of its own. At that row the pending section answers, which is empty
    // unless setSettings asked for one the list lacked.
    s.section =
        m_section->currentIndex() > 0 ? m_section->currentData().toByteArray() : m_pendingSection;
    return s;
}

void FilterBar::setSettings(const FilterSettings &s)
{
    const QSignalBlocker a(m_text), b(m_regex), c(m_state), d(m_section);
    m_text->setText(s.text);
    m_regex->setChecked(s.regex);
    m_state->setCurrentIndex(int(s.state));
    const int at = m_section->findData(s.section);
    // findData gives -1 for an absent section, and the box then falls back to row 0. With a
    // section "menu" that is not listed yet, the box shows "All sections" while settings() still
    // returns "menu" from m_pendingSection.
    m_section->setCurrentIndex(s.section.isEmpty() ? 0 : std::max(at, 0));
    m_pendingSection = at > 0 ? QByteArray() : s.section;
}

void FilterBar::setSections(const QList<QByteArray> &sections)
{
    // Read before the items go, since removing them moves the current index. It can also be a
    // pending section, which may find its item in the new list.
    const QByteArray chosen = settings().section;
    const QSignalBlocker block(m_section);
    while (m_section->count() > 1)
        m_section->removeItem(1);
    for (const QByteArray &section : sections)
        m_section->addItem(QString::fromUtf8(section), section);
    const int at = chosen.isEmpty() ? 0 : m_section->findData(chosen);
    m_section->setCurrentIndex(std::max(at, 0));
    // The new list settles the matter: a chosen section it lacks is dropped, and the choice
    // becomes all sections.
    m_pendingSection.clear();
}

void FilterBar::setStateAvailable(PhraseState state, bool available)
{
    // A combo box has a QStandardItemModel unless it is given another. The user cannot pick a
    // disabled item, but setSettings can still select it.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_state->model())) {
        if (QStandardItem *item = model->item(int(state)))
            item->setEnabled(available);
    }
}

// A total of 0 empties the label; the controller passes 0, 0 when no filter applies.
void FilterBar::setCount(int shown, int total)
{
    // Only while a filter narrows the grid.
    m_count->setText(total > 0 ? ShownCountText(shown, total) : QString());
}

void FilterBar::setNote(const QString &note)
{
    m_note->setText(note);
}

QString FilterBar::note() const
{
    return m_note->text();
}

QString FilterBar::countText() const
{
    return m_count->text();
}

// Key presses that a focused child ignores travel up to this widget, so Esc need not be pressed on
// the bar itself. Other keys go to the base class.
void FilterBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit hideRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
