/*
 * Formats the glossary terms that find() reports in each text block that Qt asks it to highlight.
 * Setting a glossary highlights the whole document again.
 */
#include "glossaryhighlighter.h"

#include <QTextCharFormat>

GlossaryHighlighter::GlossaryHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

void GlossaryHighlighter::setGlossary(std::shared_ptr<const Glossary> glossary,
                                      const QString &language)
{
    // Null after null changes nothing, so the pass over the document is spared. Null after a
    // glossary goes on, because the old marks must be cleared.
    if (!glossary && !m_glossary)
        return;
    m_glossary = std::move(glossary);
    m_language = language;
    rehighlight();
}

void GlossaryHighlighter::highlightBlock(const QString &text)
{
    if (!m_glossary)
        return;
    QTextCharFormat format;
    format.setBackground(QColor(0xdd, 0xee, 0xff));
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(0x1f, 0x4e, 0x9a));
    // Match positions count from the start of this block's text, as setFormat() expects.
    for (const TermMatch &match : m_glossary->find(text, m_language))
        setFormat(match.start, match.length, format);
}
