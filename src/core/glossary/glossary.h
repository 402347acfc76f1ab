#pragma once

#include "termwords.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One term of a concept in one language. `language` is as the file wrote it ("de-DE"). A
// deprecated term names the concept but is no agreed translation: a target must not use it.
struct GlossaryTerm
{
    QString language;
    QString text;
    bool deprecated = false;

    bool operator==(const GlossaryTerm &) const = default;
};

// A concept: the terms that name it, in any number of languages.
struct GlossaryConcept
{
    QString id;
    std::vector<GlossaryTerm> terms;

    bool operator==(const GlossaryConcept &) const = default;
};

// Where a term of the glossary occurs in a text: the concept, and the span in UTF-16 units.
struct TermMatch
{
    int entry = 0;
    int start = 0;
    int length = 0;
    int term = 0; // the index of the term in the concept's terms
    bool deprecated = false;
};

// The primary language of a language tag, lower case: "de" for "de-DE", "DE_at" or "de".
QString PrimaryLanguageOf(QStringView tag);
// The primary language of a Windows language identifier ("de" for 1031); empty when unknown.
QString PrimaryLanguageOfLangId(int langId);

// The terms of a project, indexed for matching. Terms match in any case, without "&"
// accelerators, as whole words, and through the language's Snowball stemmer where there is one
// (so "Dateien" holds the term "Datei"); a term of several words matches their sequence.
// Immutable once built, so one glossary serves several threads.
class Glossary
{
public:
    explicit Glossary(std::vector<GlossaryConcept> concepts = {});
    ~Glossary();
    Glossary(const Glossary &) = delete;
    Glossary &operator=(const Glossary &) = delete;

    const std::vector<GlossaryConcept> &concepts() const { return m_concepts; }
    bool empty() const { return m_concepts.empty(); }
    // True when some term is in this primary language.
    bool hasLanguage(const QString &language) const { return m_languages.contains(language); }
    // True when some term in this primary language is deprecated.
    bool hasDeprecated(const QString &language) const;

    // The terms of `language` (a primary language) found in `text`, left to right; where two
    // overlap, the one that starts first and then the longer wins, and of two alike an agreed
    // term wins over a deprecated one.
    std::vector<TermMatch> find(QStringView text, const QString &language) const;
    // Same, over words split and stemmed beforehand by splitWords().
    void find(const TermWords &words, const QString &language, std::vector<TermMatch> &out) const;
    // Splits and stems `text` for `language`, reusing the buffers of `words`.
    void splitWords(QStringView text, const QString &language, TermWords &words) const;
    // True when `words` hold an agreed (not deprecated) term of the concept in `language`.
    bool holdsConcept(const TermWords &words, const QString &language, int entry) const;
    // The agreed terms of the concept in `language`, in the file's order.
    QStringList termsOf(int entry, const QString &language) const;

private:
    struct Form
    {
        int entry = 0;
        int term = 0;
        bool deprecated = false;
        std::vector<QByteArray> stems;
    };
    struct Language
    {
        QByteArray stemmer; // the Snowball algorithm, empty when there is none
        std::vector<Form> forms;
        QHash<QByteArray, std::vector<int>> byFirstStem; // indexes into forms
        QHash<int, std::vector<int>> byConcept;          // the agreed forms only
        bool deprecated = false;                         // some form is
    };
    static bool matchesAt(const Form &form, const TermWords &words, int at);

    std::vector<GlossaryConcept> m_concepts;
    QHash<QString, Language> m_languages;
};
