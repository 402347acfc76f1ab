#pragma once

#include "spellingdictionary.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

namespace nuspell {
inline namespace v5 {
class Dictionary;
}
} // namespace nuspell

// A word the dictionary does not know, where it stands in the checked text.
struct Misspelling
{
    int start = 0;
    int length = 0;
    QString word;

    friend bool operator==(const Misspelling &, const Misspelling &) = default;
};

// Where the spelling layer finds its files.
struct SpellingFolders
{
    QStringList dictionaries = DefaultDictionaryFolders();
    QString personal; // folder of the personal word lists; empty: the user's data folder
};

// Spell checking for one language: a Nuspell dictionary, the translator's personal word list
// and the words ignored for this session. `check`, `isCorrect` and `suggestions` may run on
// several threads at once, also while the window thread adds or ignores a word.
class SpellChecker
{
public:
    // Loads the dictionary and the personal word list of `locale` ("fr_FR"). Throws
    // FileError naming the file when either cannot be read.
    SpellChecker(const DictionaryFile &dictionary, const QString &locale,
                 const QString &personalFolder = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The checker for a language identifier; nullptr when no dictionary fits it. A chosen
    // locale ("en_GB") picks the dictionary instead of the language while one fits it. Throws
    // FileError when a dictionary is there but cannot be read.
    static std::unique_ptr<SpellChecker>
    forLanguage(int langId, const SpellingFolders &folders = {}, const QString &chosenLocale = {});

    const QString &locale() const { return m_locale; }
    const DictionaryFile &dictionary() const { return m_dictionary; }
    const QString &personalWordListPath() const { return m_personalPath; }

    // The misspelled words of a text (see SpellTokenizer for what counts as a word).
    QList<Misspelling> check(const QString &text) const;
    bool isCorrect(const QString &word) const;
    // The dictionary's suggestions, best first.
    QStringList suggestions(const QString &word, int most = 7) const;

    // Adds the word to the personal word list file and accepts it from now on. Throws
    // FileError when the file cannot be written; the word is then accepted for the session.
    void addToDictionary(const QString &word);
    // Accepts the word until the program ends.
    void ignoreAll(const QString &word);

private:
    bool isAccepted(const QString &word) const;

    DictionaryFile m_dictionary;
    QString m_locale;
    QString m_personalPath;
    std::unique_ptr<nuspell::Dictionary> m_nuspell;
    mutable QReadWriteLock m_lock;     // guards m_accepted
    QSet<QString> m_accepted;          // personal and ignored words
    std::atomic<quint64> m_version{0}; // changes with every word accepted
};
