#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The old source text of a row against the new one, word by word, for the reviewer: runs of
// words (and the spaces and punctuation between them, each a token of its own by ICU's word
// boundaries) that both texts keep, that only the old one had, and that only the new one has.
struct WordDiffPart
{
    enum Kind
    {
        Kept,
        Removed,
        Added,
    };
    Kind kind = Kept;
    QString text;

    bool operator==(const WordDiffPart &) const = default;
};

// The parts in reading order; within one change the removed run comes before the added one.
// Adjacent tokens of one kind are joined. The kept and removed parts spell `before`, the kept
// and added parts spell `after`.
std::vector<WordDiffPart> WordDiff(QStringView before, QStringView after);

// The tokens of a text at ICU's word boundaries (root locale), in order; they spell the text.
std::vector<QStringView> WordTokens(QStringView text);
