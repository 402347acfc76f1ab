/*
 * Draws the suggestions for one phrase as an HTML page and keeps their stored texts in m_texts in
 * the same order, so the number shown beside a row is the one suggestion() takes. showSuggestions
 * builds the table and setTerms takes the terms; each keeps its part and ends in render(), which
 * joins them. Either part can thus change without the other being supplied again. Texts are
 * escaped before they go into the markup.
 */
#include "suggestionsdock.h"
#include "ui/editor/accessiblerole.h"
#include "ui/editor/accessibletext.h"

#include "core/langfiles/phrasecodec.h"
#include "core/memory/textdiff.h"

#include <QFileInfo>
#include <QTextBrowser>

namespace {

// The order matters: escaping after the breaks were replaced would show the tags as text. A
// decoded "a<b\r\nc" becomes "a&lt;b<br>c".
QString shown(const QString &stored)
{
    return DecodePhraseText(stored).toHtmlEscaped().replace(QStringLiteral("\r\n"),
                                                            QStringLiteral("<br>"));
}

// The match's source with the units that differ from the shown source marked.
QString marked(const QString &shownSource, const QString &source)
{
    // Must hold one flag for each UTF-16 unit of source, as the loop below uses the same index for
    // both.
    const std::vector<bool> marks = DifferingUnits(shownSource, source);
    QString html;
    qsizetype i = 0;
    while (i < source.size()) {
        qsizetype j = i;
        // Gathers units with equal flags, so a run gets one span. For "abcde" with only c and d
        // marked, the parts are "ab", "cd" in a span, and "e". The first comparison is of a unit
        // with itself, so j moves past i and the loop ends.
        while (j < source.size() && marks[size_t(j)] == marks[size_t(i)])
            ++j;
        const QString part = shown(source.mid(i, j - i));
        html += marks[size_t(i)] ? QStringLiteral("<span style=\"background-color:#ffd966\">") +
                                       part + QStringLiteral("</span>")
                                 : part;
        i = j;
    }
    return html;
}

// Suggestions from the tenth on are listed without a number, as the shortcuts end at Ctrl+9.
QString number(int n)
{
    return n <= 9 ? QStringLiteral("<b>%1</b>").arg(n) : QString();
}

} // namespace

SuggestionsDock::SuggestionsDock(QWidget *parent)
    : QDockWidget(QStringLiteral("Suggestions"), parent)
{
    setObjectName(QStringLiteral("SuggestionsDock"));
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("SuggestionsView"));
    SetAccessibleText(m_view, QStringLiteral("Suggestions"),
                      QStringLiteral("Translations of this phrase in other language files and "
                                     "similar phrases from the memory, numbered for Ctrl+1 to "
                                     "Ctrl+9"));
    // Its tables and line breaks reach a screen reader as line breaks.
    ReadAsPlainText(m_view);
    // A click on a link must not replace the page drawn here.
    m_view->setOpenLinks(false);
    setWidget(m_view);
}

// Removes the suggestions only; the terms stay on view until setTerms changes them.
void SuggestionsDock::clear()
{
    m_texts.clear();
    m_suggestionsHtml.clear();
    render();
}

void SuggestionsDock::setTerms(const std::vector<Term> &terms)
{
    // From no terms to no terms nothing changes, and drawing again would reset the view's scroll
    // position and selection.
    if (terms.empty() && m_terms.empty())
        return;
    m_terms = terms;
    render();
}

void SuggestionsDock::render()
{
    if (m_terms.empty()) {
        // With neither terms nor suggestions the view is emptied; with suggestions alone their
        // table is shown without a heading or rule above it.
        if (m_suggestionsHtml.isEmpty())
            m_view->clear();
        else
            m_view->setHtml(m_suggestionsHtml);
        return;
    }
    QString html = QStringLiteral("<p><small><b>Terms</b></small></p>"
                                  "<table cellspacing=\"2\" cellpadding=\"2\" width=\"100%\">");
    for (const Term &term : m_terms) {
        QStringList translations;
        for (const QString &t : term.translations)
            translations.append(t.toHtmlEscaped());
        html += QStringLiteral("<tr><td><i>%1</i></td><td>%2</td></tr>")
                    .arg(term.term.toHtmlEscaped(), translations.isEmpty()
                                                        ? QStringLiteral("&ndash;")
                                                        : translations.join(QStringLiteral("; ")));
    }
    html += QStringLiteral("</table><hr>");
    m_view->setHtml(html + m_suggestionsHtml);
}

void SuggestionsDock::showSuggestions(const QString &shownSource,
                                      const std::vector<ReferenceText> &references,
                                      const std::vector<MemoryMatch> &matches, bool lookingUp)
{
    m_texts.clear();
    QString html = QStringLiteral("<table cellspacing=\"2\" cellpadding=\"2\" width=\"100%\">");
    // References are numbered before matches: with 2 references and 3 matches, the matches are 3
    // to 5, and suggestion(4) is the target of the second match. Each text is added before its row
    // is written, so the size of m_texts is already its number.
    for (const ReferenceText &ref : references) {
        m_texts.push_back(ref.text);
        html += QStringLiteral("<tr><td>%1</td><td><i>%2</i><br><small>%3</small></td>"
                               "<td>%4</td></tr>")
                    .arg(number(int(m_texts.size())), ref.language.toHtmlEscaped(),
                         ref.key.toHtmlEscaped(), shown(ref.text));
    }
    for (const MemoryMatch &match : matches) {
        m_texts.push_back(match.target);
        // The "%" before "</b>" has no digit after it, so arg leaves it in place as the percent
        // sign of the similarity.
        html +=
            QStringLiteral("<tr><td>%1</td><td><b>%2&nbsp;%</b><br><small>%3<br>%4</small>"
                           "</td><td>%5<hr>%6</td></tr>")
                .arg(number(int(m_texts.size())), QString::number(match.similarity),
                     QFileInfo(match.file).fileName().toHtmlEscaped(), match.key.toHtmlEscaped(),
                     marked(shownSource, match.source), shown(match.target));
    }
    html += QStringLiteral("</table>");
    // The two notes exclude each other: "No suggestions" would be premature while the memory has
    // yet to answer.
    if (lookingUp)
        html += QStringLiteral("<p><small>Looking up the memory...</small></p>");
    else if (m_texts.empty())
        html += QStringLiteral("<p><small>No suggestions for this phrase.</small></p>");
    m_suggestionsHtml = html;
    render();
}

// Numbers start at 1, so suggestion(1) is m_texts[0]. Outside 1 to count() the result is empty,
// which MemoryPanel::insertSuggestion takes as nothing to insert.
QString SuggestionsDock::suggestion(int n) const
{
    return n >= 1 && n <= count() ? m_texts[size_t(n - 1)] : QString();
}
