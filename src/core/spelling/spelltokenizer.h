#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

// A word of a text that is worth a dictionary look-up. `start` and `length` cover the word
// in the text as given (accelerator "&"s included); `word` is what the dictionary sees.
struct SpellToken
{
    int start = 0;
    int length = 0;
    QString word;

    friend bool operator==(const SpellToken &, const SpellToken &) = default;
};

// Finds the words of a user-interface string with ICU's word breaks. Leaves out what is no
// prose: placeholders, escapes, markup, command-line options, URLs, e-mail addresses, file
// paths, ALL-CAPS words, words with digits and identifiers, and, in languages that do not
// capitalise titles or nouns, capitalised words inside a sentence (names). "&" accelerators are
// dropped from a word ("&Datei" is "Datei"); hyphenated words stay whole, the dictionaries break
// them themselves.
//
// One tokenizer is not safe to share between threads (the break iterator keeps its
// position); make one per thread.
class SpellTokenizer
{
public:
    // `icuLocale` such as "fr_FR"; the word rules hardly differ between languages.
    explicit SpellTokenizer(const QByteArray &icuLocale = QByteArray("en"));
    ~SpellTokenizer();
    SpellTokenizer(const SpellTokenizer &) = delete;
    SpellTokenizer &operator=(const SpellTokenizer &) = delete;

    QList<SpellToken> words(const QString &text) const;

private:
    std::unique_ptr<icu::BreakIterator> m_words;
    bool m_capitalsAreNames = false;
};
