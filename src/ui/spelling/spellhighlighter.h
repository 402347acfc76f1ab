#pragma once

#include "core/spelling/spellchecker.h"

#include <QHash>
#include <QSet>
#include <QSyntaxHighlighter>

#include <memory>

// Underlines misspelled words of a text document with a wavy line. Short paragraphs are
// checked as they are drawn; a long one is checked on a worker thread and underlined once
// the answer is back, so typing never waits for the dictionary.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Paragraphs longer than this many characters are checked off the window thread.
    static constexpr int LongParagraph = 8000;
    // Answers for long paragraphs kept between redraws.
    static constexpr int KeptParagraphs = 16;

    explicit SpellHighlighter(QTextDocument *document);

    // The checker to use; nullptr underlines nothing. Redraws the document.
    void setChecker(std::shared_ptr<SpellChecker> checker);
    const std::shared_ptr<SpellChecker> &checker() const { return m_checker; }
    // The word lists changed: check everything again.
    void recheck();

signals:
    // A long paragraph's check came back and was drawn.
    void paragraphChecked();

protected:
    void highlightBlock(const QString &text) override;

private:
    void checkInBackground(const QString &text);
    void underline(const QList<Misspelling> &found);

    std::shared_ptr<SpellChecker> m_checker;
    QHash<QString, QList<Misspelling>> m_checked; // long paragraphs, by text
    QSet<QString> m_pending;
    int m_generation = 0; // answers of an older checker or word list are dropped
};
