/*
 * Slides a window of three UTF-16 units over the lowercased text, keeping first occurrences in
 * order: "Banana" gives ban, ana, nan.
 */
#include "trigrams.h"

#include <QSet>

QStringList Trigrams(const QString &text)
{
    constexpr int Length = 3;
    const QString folded = text.toLower();
    QSet<QString> seen;
    QStringList result;
    for (qsizetype i = 0; i + Length <= folded.size(); ++i) {
        const QString gram = folded.mid(i, Length);
        if (!seen.contains(gram)) {
            seen.insert(gram);
            result << gram;
        }
    }
    return result;
}
