/*
 * Builds a per-language index of glossary terms and looks terms up in running text. The
 * constructor cuts each term into stemmed words and files it under its first stem and, if agreed,
 * under its concept. A text goes through splitWords() with the same language, so that both sides
 * carry comparable stems, and find() or holdsConcept() then compares them word by word. Language
 * arguments are looked up exactly as given, so they must already be in the form
 * PrimaryLanguageOf() returns.
 */
#include "glossary.h"

#include "core/spelling/spellingdictionary.h"
#include "stemmer.h"

QString PrimaryLanguageOf(QStringView tag)
{
    qsizetype end = 0;
    // A tag that is empty or starts with a separator, such as "-DE", stops at 0 and gives an empty
    // code, which the constructor skips.
    while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_')
        ++end;
    return tag.left(end).trimmed().toString().toLower();
}

QString PrimaryLanguageOfLangId(int langId)
{
    return PrimaryLanguageOf(SpellingLocaleForLangID(langId));
}

Glossary::Glossary(std::vector<GlossaryConcept> concepts) : m_concepts(std::move(concepts))
{
    TermWords words;
    for (int c = 0; c < int(m_concepts.size()); ++c) {
        const std::vector<GlossaryTerm> &terms = m_concepts[size_t(c)].terms;
        for (int t = 0; t < int(terms.size()); ++t) {
            const GlossaryTerm &term = terms[size_t(t)];
            const QString code = PrimaryLanguageOf(term.language);
            if (code.isEmpty())
                continue;
            auto found = m_languages.find(code);
            if (found == m_languages.end()) {
                // The entry is made before the term is split, so hasLanguage() is true even for a
                // language whose terms hold no words.
                found = m_languages.insert(code, Language());
                found->stemmer = StemmerFor(code);
            }
            Language &language = *found;
            SplitTermWords(term.text, language.stemmer.constData(), words);
            if (words.count == 0)
                continue; // no word to match: punctuation alone
            Form form;
            form.entry = c;
            form.term = t;
            form.deprecated = term.deprecated;
            for (int w = 0; w < words.count; ++w) {
                const std::string &key = words.words[size_t(w)].key;
                // The stems are copied because `words` is refilled for the next term.
                form.stems.emplace_back(key.data(), qsizetype(key.size()));
            }
            // Taken before the push_back below, so it is the position the form is about to get.
            // Positions stay valid while the vector grows, which pointers would not.
            const int index = int(language.forms.size());
            language.byFirstStem[form.stems.front()].push_back(index);
            if (!term.deprecated)
                language.byConcept[c].push_back(index);
            language.deprecated = language.deprecated || term.deprecated;
            language.forms.push_back(std::move(form));
        }
    }
}

Glossary::~Glossary() = default;

bool Glossary::hasDeprecated(const QString &language) const
{
    const auto found = m_languages.constFind(language);
    return found != m_languages.cend() && found->deprecated;
}

bool Glossary::matchesAt(const Form &form, const TermWords &words, int at)
{
    // The limit is words.count; a form reaching past the last word cannot match.
    if (at + int(form.stems.size()) > words.count)
        return false;
    for (size_t s = 0; s < form.stems.size(); ++s) {
        const std::string &key = words.words[size_t(at) + s].key;
        if (form.stems[s] != QByteArrayView(key.data(), qsizetype(key.size())))
            return false;
    }
    return true;
}

void Glossary::splitWords(QStringView text, const QString &language, TermWords &words) const
{
    const auto found = m_languages.constFind(language);
    SplitTermWords(text, found == m_languages.cend() ? nullptr : found->stemmer.constData(), words);
}

void Glossary::find(const TermWords &words, const QString &language,
                    std::vector<TermMatch> &out) const
{
    const auto found = m_languages.constFind(language);
    if (found == m_languages.cend())
        return;
    const Language &lang = *found;
    int w = 0;
    while (w < words.count) {
        const std::string &key = words.words[size_t(w)].key;
        // The raw key is only borrowed for the lookup, which saves a copy per word.
        const auto candidates =
            lang.byFirstStem.constFind(QByteArray::fromRawData(key.data(), qsizetype(key.size())));
        int best = -1;
        if (candidates != lang.byFirstStem.cend()) {
            for (const int f : *candidates) {
                const Form &form = lang.forms[size_t(f)];
                if (best >= 0) {
                    const Form &held = lang.forms[size_t(best)];
                    // A candidate is compared only if it could replace the held one: more words,
                    // or as many while the held one is deprecated and this one is not. Between
                    // equals the earlier form stays.
                    const bool better = form.stems.size() > held.stems.size() ||
                                        (form.stems.size() == held.stems.size() &&
                                         held.deprecated && !form.deprecated);
                    if (!better)
                        continue;
                }
                if (matchesAt(form, words, w))
                    best = f;
            }
        }
        if (best < 0) {
            ++w;
            continue;
        }
        const Form &form = lang.forms[size_t(best)];
        const TermWord &first = words.words[size_t(w)];
        const TermWord &last = words.words[size_t(w) + form.stems.size() - 1];
        // The span runs from the first word's start to the last word's end: words at 0 and 5, each
        // 4 long, give length 5 + 4 - 0 = 9.
        out.push_back({form.entry, first.start, last.start + last.length - first.start, form.term,
                       form.deprecated});
        // Matched words are used up, so matches never overlap: with terms "A B" and "B C", the
        // text "A B C" yields only "A B".
        w += int(form.stems.size());
    }
}

std::vector<TermMatch> Glossary::find(QStringView text, const QString &language) const
{
    std::vector<TermMatch> out;
    if (!m_languages.contains(language))
        return out;
    TermWords words;
    splitWords(text, language, words);
    find(words, language, out);
    return out;
}

bool Glossary::holdsConcept(const TermWords &words, const QString &language, int entry) const
{
    const auto found = m_languages.constFind(language);
    if (found == m_languages.cend())
        return false;
    const auto forms = found->byConcept.constFind(entry);
    if (forms == found->byConcept.cend())
        return false;
    // Every position is tried for this concept alone, so a term counts even where find() would
    // report a longer term of another concept over it.
    for (int w = 0; w < words.count; ++w)
        for (const int f : *forms)
            if (matchesAt(found->forms[size_t(f)], words, w))
                return true;
    return false;
}

QStringList Glossary::termsOf(int entry, const QString &language) const
{
    QStringList terms;
    if (entry < 0 || entry >= int(m_concepts.size()))
        return terms;
    // Reads the concept itself, not the index, so terms without words are listed too. The same
    // text under "de-DE" and "de-AT" appears once.
    for (const GlossaryTerm &term : m_concepts[size_t(entry)].terms)
        if (!term.deprecated && PrimaryLanguageOf(term.language) == language &&
            !terms.contains(term.text))
            terms.append(term.text);
    return terms;
}
