/*
 * Marks the words a SpellChecker reports with a red wavy line while Qt redraws the document
 * paragraph by paragraph. Text of up to 8000 characters is checked on the spot; a longer one is
 * looked up by its text in m_checked, and a miss starts a worker whose answer is stored there
 * before a redraw finds it.
 */
#include "spellhighlighter.h"

#include <QFutureWatcher>
#include <QTextCharFormat>
#include <QtConcurrent/QtConcurrentRun>

SpellHighlighter::SpellHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

void SpellHighlighter::setChecker(std::shared_ptr<SpellChecker> checker)
{
    m_checker = std::move(checker);
    recheck();
}

void SpellHighlighter::recheck()
{
    ++m_generation;
    m_checked.clear();
    m_pending.clear();
    rehighlight();
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (!m_checker || text.isEmpty())
        return;
    if (text.size() <= LongParagraph) {
        underline(m_checker->check(text));
        return;
    }
    const auto done = m_checked.constFind(text);
    if (done != m_checked.constEnd())
        underline(*done);
    else
        checkInBackground(text);
}

void SpellHighlighter::checkInBackground(const QString &text)
{
    // The same text can be redrawn while its check still runs; one worker is enough.
    if (m_pending.contains(text))
        return;
    m_pending.insert(text);
    // The watcher dies with the highlighter; a check still running then is only dropped.
    auto *watcher = new QFutureWatcher<QList<Misspelling>>(this);
    const int generation = m_generation;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, text] {
        watcher->deleteLater();
        // recheck() has raised the generation since this check began, and has already emptied
        // m_pending.
        if (generation != m_generation)
            return;
        m_pending.remove(text);
        if (m_checked.size() >= KeptParagraphs)
            m_checked.clear();
        m_checked.insert(text, watcher->result());
        rehighlight();
        emit paragraphChecked();
    });
    watcher->setFuture(
        QtConcurrent::run([checker = m_checker, text] { return checker->check(text); }));
}

void SpellHighlighter::underline(const QList<Misspelling> &found)
{
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wavy.setUnderlineColor(Qt::red);
    for (const Misspelling &word : found)
        setFormat(word.start, word.length, wavy);
}
