#pragma once

#include "core/langfiles/phrasetable.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The counts of one section or of the whole file. A phrase (a distinct source text) counts
// once however many keys share it; within a section, once for that section. Words and
// characters are those of the decoded texts of the phrases counted.
struct TextCounts
{
    int keys = 0;
    int phrases = 0;
    int untranslated = 0;
    qint64 sourceWords = 0;
    qint64 targetWords = 0;
    qint64 sourceCharacters = 0;
    qint64 targetCharacters = 0;
    // Keys whose source changed since their translation was confirmed, and the phrases that
    // hold at least one of them.
    int staleKeys = 0;
    int stalePhrases = 0;

    int translated() const { return phrases - untranslated; }
    bool operator==(const TextCounts &) const = default;
};

struct SectionStatistics
{
    QByteArray section;
    TextCounts counts;
};

struct PairStatistics
{
    bool tracking = false; // whether source changes are tracked; else nothing is stale
    TextCounts file;
    // Keys marked Needs Review, and the phrases that hold at least one of them.
    int reviewKeys = 0;
    int reviewPhrases = 0;
    std::vector<SectionStatistics> sections; // in the order they first occur
};

// What the statistics read, copied from the editing state: the copy shares the texts, so it is
// cheap to take and can be counted on another thread while the editing goes on.
struct StatisticsInput
{
    std::vector<QString> sources; // by table row; row 0 unused
    std::vector<QString> targets;
    PhraseKeyIndex keys;
    bool tracking = false;
    std::vector<bool> staleKey; // by key position, while tracking
    std::vector<bool> reviewKey; // by key position: marked Needs Review
};
StatisticsInput SnapshotForStatistics(const PhraseTable &table, const PhraseKeyIndex &keys);

// Words: the word segments of ICU's word break rules (letters, numbers, ideographs and kana;
// not spaces or punctuation), so texts without spaces between words count as well.
// Characters: code points of the decoded text, a line break counting as one.
qint64 CountWords(const QString &text);
qint64 CountCharacters(const QString &text);

PairStatistics ComputeStatistics(const StatisticsInput &input);
