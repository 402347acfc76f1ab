#pragma once

#include "core/memory/memorytypes.h"
#include "core/memory/referencetable.h"

#include <QDockWidget>
#include <QStringList>

class QTextBrowser;

// The "Suggestions" panel: the reference translations of the shown row, then the memory's
// fuzzy matches, numbered for Ctrl+1 to Ctrl+9. A match's source shows where it differs from
// the shown source. Above them, the glossary's terms in the shown source with their agreed
// translations, when there are any.
class SuggestionsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit SuggestionsDock(QWidget *parent = nullptr);

    void showSuggestions(const QString &shownSource, const std::vector<ReferenceText> &references,
                         const std::vector<MemoryMatch> &matches, bool lookingUp);
    void clear();

    // A glossary term of the shown source and its agreed translations.
    struct Term
    {
        QString term;
        QStringList translations;
    };
    // The terms listed above the suggestions; none lists nothing.
    void setTerms(const std::vector<Term> &terms);
    const std::vector<Term> &terms() const { return m_terms; }

    // The stored text of suggestion n (from 1), empty when there is none.
    QString suggestion(int n) const;
    int count() const { return int(m_texts.size()); }

    QTextBrowser *view() const { return m_view; }

private:
    void render();

    QTextBrowser *m_view;
    std::vector<QString> m_texts;
    std::vector<Term> m_terms;
    QString m_suggestionsHtml; // empty after clear()
};
