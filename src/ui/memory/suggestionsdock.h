#pragma once

#include "core/memory/memorytypes.h"
#include "core/memory/referencetable.h"

#include <QDockWidget>

class QTextBrowser;

// The "Suggestions" panel: the reference translations of the shown row, then the memory's
// fuzzy matches, numbered for Ctrl+1 to Ctrl+9. A match's source shows where it differs from
// the shown source.
class SuggestionsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit SuggestionsDock(QWidget *parent = nullptr);

    void showSuggestions(const QString &shownSource, const std::vector<ReferenceText> &references,
                         const std::vector<MemoryMatch> &matches, bool lookingUp);
    void clear();

    // The stored text of suggestion n (from 1), empty when there is none.
    QString suggestion(int n) const;
    int count() const { return int(m_texts.size()); }

    QTextBrowser *view() const { return m_view; }

private:
    QTextBrowser *m_view;
    std::vector<QString> m_texts;
};
