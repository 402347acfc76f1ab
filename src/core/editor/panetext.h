#pragma once

#include <QList>
#include <QString>

// A text pane's document does not give back what was put in: every line break, lone CR and
// U+2029 of the text reads back as U+2029, and its plain-text reading also turns U+00A0 into a
// space. PaneText rebuilds the exact text from the raw document text (QTextDocument::toRawText):
// what the user did not touch comes from the text that was set, unit for unit; what the user
// typed is taken from the document with its line breaks as CR LF.
class PaneText
{
public:
    // The text put into the pane and the document's raw text right after.
    void set(const QString &text, const QString &rawAfterSet);

    // The pane's text, given the document's raw text now.
    QString text(const QString &rawNow) const;

    const QString &setText() const { return m_text; }

private:
    QString m_text;
    QString m_raw;
    // m_map[i] is the position in m_text where the raw unit i starts; one entry past the end.
    // Empty when the raw text is not the expected image of the text (then the raw text rules).
    QList<qsizetype> m_map;
};
