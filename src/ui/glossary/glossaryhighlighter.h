#pragma once

#include "core/glossary/glossary.h"

#include <QSyntaxHighlighter>

#include <memory>

// Marks the glossary's terms in a text document (the source pane) with a tinted background
// and a dotted underline. Without a glossary it marks nothing.
class GlossaryHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit GlossaryHighlighter(QTextDocument *document);

    // The glossary and the document's primary language ("de"); redraws the document.
    void setGlossary(std::shared_ptr<const Glossary> glossary, const QString &language);

protected:
    void highlightBlock(const QString &text) override;

private:
    std::shared_ptr<const Glossary> m_glossary;
    QString m_language;
};
